#include "economy/AutoHunt.h"

#include "economy/ItemStats.h"
#include "platform/Trace.h"

namespace ew {

// Nothing is taken: the aid stays held, only switched on.
void AutoHunt::Use() {
    if (quantity <= 0) {
        Trace::Msg("No Item You have");
        return;
    }
    if (!isUnderEffectNow) ++Game::Current().Singleton<ItemStats>().used[id];
    SetIsUnderEffectNow(true);
}

void AutoHunt::EndUse() { SetIsUnderEffectNow(false); }

}  // namespace ew
