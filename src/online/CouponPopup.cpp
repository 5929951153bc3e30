#include "online/CouponPopup.h"

#include "core/UILocator.h"
#include "platform/Trace.h"

namespace ew {

CouponPopup* CouponPopup::Instance() {
    if (auto* p = UILocator::S_couponPopup()) return p;
    return InstanceOf<CouponPopup>();
}

void CouponPopup::ActivateOneBtnBoard() {
    ++_timesOpened;
    Trace::Msg("placeholder coupon popup: closed at once, nothing redeemed");
}

}  // namespace ew
