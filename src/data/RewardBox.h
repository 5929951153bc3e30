#pragma once
#include <cstdint>
#include <map>

#include "data/Enums.h"

namespace ew {

// A fixed reward a popup hands out once the player confirms it.
struct RewardBox {
    std::int64_t coins = 0;
    std::int64_t jewels = 0;
    CharSkinName soulPieceSkin = CharSkinName::Unknown;  // one piece of it, when named
    std::map<ItemName, int> items;
};

}  // namespace ew
