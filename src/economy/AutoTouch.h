#pragma once
#include "data/ItemPool.h"

namespace ew {

// A permanent aid, held once: switched on it touches the screen for the
// player (the breath manager reads it); switched off it rests.
class AutoTouch : public Item {
public:
    void Use() override;
    void EndUse() override;
    bool IsThisAvailableToUseNow() const override { return true; }
    int MaxQuantity() const override { return 1; }
};

}  // namespace ew
