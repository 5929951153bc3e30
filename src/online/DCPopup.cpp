#include "online/DCPopup.h"

#include "core/UILocator.h"
#include "platform/Trace.h"

namespace ew {

DCPopup* DCPopup::Instance() {
    if (auto* p = UILocator::S_deviceChangePopup()) return p;
    return InstanceOf<DCPopup>();
}

void DCPopup::Activate() {
    ++_timesOpened;
    Trace::Msg("placeholder device-change popup: cancelled at once, nothing uploaded");
}

}  // namespace ew
