#pragma once
#include "platform/Game.h"

namespace ew {

// The coupon dialog. A placeholder until coupons are built: opening it is
// logged and it closes at once with nothing redeemed, as when the player
// backs out of the dialog.
class CouponPopup : public Component {
public:
    static CouponPopup* Instance();
    void ActivateOneBtnBoard();
    bool IsThisBoardActivated() const { return false; }
    int TimesOpened() const { return _timesOpened; }

private:
    int _timesOpened = 0;
};

}  // namespace ew
