#include "ui/NotEnoughJewelPopup.h"

#include "platform/Game.h"
#include "platform/Trace.h"

namespace ew {

NotEnoughJewelPopup* NotEnoughJewelPopup::Instance() { return InstanceOf<NotEnoughJewelPopup>(); }

void NotEnoughJewelPopup::ActivateBoard() {
    ++_timesActivated;
    Trace::Msg("placeholder not-enough-jewel board activated");
}

}  // namespace ew
