#pragma once
#include "data/ItemPool.h"

namespace ew {

// The red potion: fills the rage gauge at once, which starts berserker mode.
class TriggerItem : public Item {
public:
    void Use() override;
    void PowerUp() override;
    bool IsThisAvailableToUseNow() const override;
    bool IsAutoUseContinuable() const override;
};

}  // namespace ew
