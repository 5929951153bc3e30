#pragma once
#include "data/ItemPool.h"

namespace ew {

// A permanent aid, held once and switched on or off; nothing is taken when it
// is used. What it does is read where it acts: AutoTouch touches the screen
// for the player (the breath manager), AutoHunt buys every affordable upgrade
// and calls a lost field boss again (the HUD's menu button).
class PermanentAid : public Item {
public:
    void Use() override;
    void EndUse() override { SetIsUnderEffectNow(false); }
    bool IsThisAvailableToUseNow() const override { return true; }
    int MaxQuantity() const override { return 1; }
};

class AutoTouch : public PermanentAid {};
class AutoHunt : public PermanentAid {};

}  // namespace ew
