#pragma once
#include <string>
#include <string_view>

namespace ew {

// The game manager's build switches and version. Defaults come from the build
// configuration (normal play: auto-save on, the rest off); both apps let the
// command line override them.
struct BuildSwitches {
    std::string version;
    bool isDevMode = false;
    bool doYouWantSkipPrologue = false;
    bool isSuperPowerMode = false;
    bool isFastForwardMode = false;
    bool isAutoSaveOn = true;

    static BuildSwitches FromBuild();
    // Applies one of --dev, --skip-prologue, --super-power, --fast-forward,
    // --no-auto-save; false when `arg` is none of them.
    bool ApplyFlag(std::string_view arg);
    static constexpr const char* kFlagHelp =
        "  --dev             developer mode\n"
        "  --skip-prologue   play only the last prologue page\n"
        "  --super-power     developer damage\n"
        "  --fast-forward    shorter waves, drops and popup timers\n"
        "  --no-auto-save    no automatic saves\n";
};

}  // namespace ew
