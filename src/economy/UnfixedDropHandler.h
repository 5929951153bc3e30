#pragma once
#include <optional>
#include <vector>

#include "data/DropResult.h"
#include "data/DropChance.h"
#include "economy/UnluckyPlayerHelper.h"

namespace ew {

class Mng_Drop;
class Random;

// Dice on the base chances raised by the player's and the pet's sockets, and
// the soul-piece roll of a dragon boss.
class UnfixedDropHandler {
public:
    // A runaway chance must not turn one kill into millions of drops.
    static constexpr int kMaxDropsPerRoll = 1000;

    explicit UnfixedDropHandler(std::vector<DropChance> rows = {}) : _arr_DropChance_Default(std::move(rows)) {}
    // Whole hundreds are certain drops; the rest is one more chance.
    static int RollDice(float value, Random& random);

    void MakeDrop(DropResult& result, Mng_Drop& drop, Random& random);
    void OnPlayerSkinChange(const DropChance& tableOfSkin);
    void OnPetChange(std::optional<DropChance> tableOfPet);
    const std::vector<DropChance>& RowsToApply() const { return _arr_DropChanceToApply; }
    UnluckyPlayerHelper& Helper() { return _unluckyPlayerHelper; }

private:
    void Recompute();

    std::vector<DropChance> _arr_DropChance_Default;
    std::vector<DropChance> _arr_DropChanceToApply;
    std::optional<DropChance> _dropChanceByAvatarSocket;
    std::optional<DropChance> _dropChanceByPetSocket;
    UnluckyPlayerHelper _unluckyPlayerHelper;
};

}  // namespace ew
