#pragma once
#include "economy/LootMove.h"

namespace ew {

// Loot of a soul piece: only for show, the boss reward popup hands the pieces out.
class SoulPieceMove : public LootMove {
public:
    // Flies as the head of the unit it is a piece of, under the soul-piece badge.
    void Init(const EachLootInfo& info, int lootAnimSequence, UnitType theUnitType) override;
    void ApplyLootReward() override {}
};

}  // namespace ew
