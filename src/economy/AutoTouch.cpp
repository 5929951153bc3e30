#include "economy/AutoTouch.h"

#include "economy/ItemStats.h"
#include "platform/Trace.h"

namespace ew {

// Nothing is taken: the aid stays held, only switched on.
void AutoTouch::Use() {
    if (quantity <= 0) {
        Trace::Msg("No Item You have");
        return;
    }
    if (!isUnderEffectNow) ++Game::Current().Singleton<ItemStats>().used[id];
    SetIsUnderEffectNow(true);
}

void AutoTouch::EndUse() { SetIsUnderEffectNow(false); }

}  // namespace ew
