#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <utility>

#include "data/Enums.h"

namespace ew {

// A fixed reward a popup hands out once the player confirms it: coins and
// jewels to the wallet, the items to the stock, and one soul piece of the
// named skin (which evolves the dragon when it completes the skin).
struct RewardBox {
    using ItemQties = std::map<ItemName, int>;

    std::int64_t numCoin = 0;
    int numJewel = 0;
    std::optional<ItemQties> itemNameAndQties;
    CharSkinName soulPiece = CharSkinName::Unknown;  // Unknown: no soul piece

    RewardBox() = default;
    RewardBox(std::int64_t coins, int jewels, std::optional<ItemQties> items)
        : numCoin(coins), numJewel(jewels), itemNameAndQties(std::move(items)) {}
    RewardBox(std::int64_t coins, int jewels, std::optional<ItemQties> items, CharSkinName piece)
        : numCoin(coins), numJewel(jewels), itemNameAndQties(std::move(items)), soulPiece(piece) {}

    // Empty again, for a box that is refilled rather than made anew.
    void Reset() {
        numCoin = 0;
        numJewel = 0;
        itemNameAndQties.reset();
        soulPiece = CharSkinName::Unknown;
    }

    // One kind of loot as a reward: coins, jewels or one item (soul pieces and
    // battle coins are not loot of this kind and give an empty box).
    static RewardBox Of(ResourceType type, std::int64_t amount, ItemName item = ItemName::Unknown) {
        RewardBox box;
        if (type == ResourceType::Coin) box.numCoin = amount;
        else if (type == ResourceType::Jewel) box.numJewel = ClampToInt(amount);
        else if (type == ResourceType::Item && amount > 0) box.itemNameAndQties = ItemQties{{item, ClampToInt(amount)}};
        return box;
    }

private:
    static int ClampToInt(std::int64_t v) {
        return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
};

}  // namespace ew
