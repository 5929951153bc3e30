#pragma once
#include <cstdint>
#include "data/Enums.h"
#include "platform/SmallVector.h"

namespace ew {

// What one death leaves behind; the loot spawner animates it and the boss
// reward popup hands out the bosses' share.
// A drop's items: a kill leaves one or two, so they stay in place.
using DropItemList = SmallVector<ItemName, 8>;

struct DropResult {
    UnitType theUnitTypeOfDead = UnitType::UnknownYet;
    CharSkinName theSkinNameForDead = CharSkinName::Unknown;
    std::int64_t num_Coin = 0;
    std::int64_t num_arenaCoin = 0;
    int num_Jewel = 0;
    DropItemList itemNames;  // one entry per item, repeats allowed
    int num_SoulPiece = 0;            // pieces of theSkinNameForDead
};

}  // namespace ew
