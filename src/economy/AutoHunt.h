#pragma once
#include "data/ItemPool.h"

namespace ew {

// A permanent aid, held once: switched on it buys every affordable upgrade and
// calls a lost field boss again (the HUD's menu button reads it).
class AutoHunt : public Item {
public:
    void Use() override;
    void EndUse() override;
    bool IsThisAvailableToUseNow() const override { return true; }
    int MaxQuantity() const override { return 1; }
};

}  // namespace ew
