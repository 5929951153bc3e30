/*
 * Takes both flags from a loaded save, overwriting what the guard held.
 */
#include "core/AntiTamperGuard.h"

#include "savedata/Container_SaveData.h"

namespace ew {

void AntiTamperGuard::OnLoad(const Container_SaveData& record) {
    isSheHackedBefore = record.isSheHackedBefore;
    isDeviceRooted = record.isDeviceRooted;
}

}  // namespace ew
