#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>

#include "data/Enums.h"

namespace ew {

// A fixed reward a popup hands out once the player confirms it.
struct RewardBox {
    std::int64_t coins = 0;
    std::int64_t jewels = 0;
    CharSkinName soulPieceSkin = CharSkinName::Unknown;  // one piece of it, when named
    std::map<ItemName, int> items;

    // One kind of loot as a reward: coins, jewels or one item (soul pieces and
    // battle coins are not loot of this kind and give an empty box).
    static RewardBox Of(ResourceType type, std::int64_t amount, ItemName item = ItemName::Unknown) {
        RewardBox box;
        if (type == ResourceType::Coin) box.coins = amount;
        else if (type == ResourceType::Jewel) box.jewels = amount;
        else if (type == ResourceType::Item && amount > 0)
            box.items[item] = static_cast<int>(std::min<std::int64_t>(amount, std::numeric_limits<int>::max()));
        return box;
    }
};

}  // namespace ew
