#pragma once
#include "economy/LootMove.h"

namespace ew {

// Loot of one item: shows the item's icon and adds it to the stock.
class ItemMove : public LootMove {
public:
    void Init(const EachLootInfo& info, int lootAnimSequence, UnitType theUnitType) override;
    void ApplyLootReward() override;
};

}  // namespace ew
