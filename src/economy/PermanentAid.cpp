/*
 * Switches a held aid on and counts a use only when it was off before the call.
 */
#include "economy/PermanentAid.h"

#include "economy/ItemStats.h"
#include "platform/Trace.h"

namespace ew {

void PermanentAid::Use() {
    if (quantity <= 0) {
        Trace::Msg("No Item You have");
        return;
    }
    if (!isUnderEffectNow) ++Game::Current().Singleton<ItemStats>().used[id];
    SetIsUnderEffectNow(true);
}

}  // namespace ew
