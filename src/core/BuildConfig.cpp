/*
 * Fills the switches from build macros, then lets command-line arguments override them one by one.
 */
#include "core/BuildConfig.h"

namespace ew {

BuildSwitches BuildSwitches::FromBuild() {
    BuildSwitches b;
    b.version = EW_VERSION;
    b.isDevMode = EW_DEV_MODE;
    b.doYouWantSkipPrologue = EW_SKIP_PROLOGUE;
    b.isSuperPowerMode = EW_SUPER_POWER;
    b.isFastForwardMode = EW_FAST_FORWARD;
    b.isAutoSaveOn = EW_AUTO_SAVE;
    return b;
}

// The whole argument must match, case included. A flag moves its switch one way only, so repeats
// and order do not matter.
bool BuildSwitches::ApplyFlag(std::string_view arg) {
    if (arg == "--dev") isDevMode = true;
    else if (arg == "--skip-prologue") doYouWantSkipPrologue = true;
    else if (arg == "--super-power") isSuperPowerMode = true;
    else if (arg == "--fast-forward") isFastForwardMode = true;
    else if (arg == "--no-auto-save") isAutoSaveOn = false;
    else return false;
    return true;
}

}  // namespace ew
