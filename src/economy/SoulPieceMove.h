#pragma once
#include "economy/LootMove.h"

namespace ew {

// Loot of a soul piece: only for show, the boss reward popup hands the pieces out.
class SoulPieceMove : public LootMove {
public:
    void ApplyLootReward() override {}
};

}  // namespace ew
