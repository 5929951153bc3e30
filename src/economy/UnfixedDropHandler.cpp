/*
 * Turns drop chances into actual drops for one dead unit. The tables of the avatar and the pet are
 * stored and merged with the default rows by Recompute; MakeDrop then rolls on the merged rows.
 * OnPlayerSkinChange has to come before the first MakeDrop, because until then no merged chances
 * exist.
 */
#include "economy/UnfixedDropHandler.h"

#include <cmath>

#include "data/DBLocator.h"
#include "data/UnitDB.h"
#include "economy/Mng_Drop.h"
#include "economy/UserProperty.h"
#include "platform/Random.h"
#include "platform/Trace.h"

namespace ew {

// A value of 250 gives 2 certain drops and a 50 in 100 chance of a third. Exact hundreds return
// without using a random number.
int UnfixedDropHandler::RollDice(float value, Random& random) {
    if (!(value > 0)) return 0;  // NaN included
    // The count is clamped before the cast: a huge authored or raised chance
    // would otherwise overflow the integer.
    const float hundreds = std::floor(value / 100.0f);
    if (hundreds >= static_cast<float>(kMaxDropsPerRoll)) {
        Trace::Warning("drop chance {} clamped to {} drops", value, kMaxDropsPerRoll);
        return kMaxDropsPerRoll;
    }
    const int count = static_cast<int>(hundreds);
    const float rest = value - hundreds * 100.0f;
    if (rest <= 0) return count;
    return random.Range(0.0f, 100.0f) < rest ? count + 1 : count;
}

void UnfixedDropHandler::MakeDrop(DropResult& result, Mng_Drop& drop, Random& random) {
    const DropChance* row = nullptr;
    for (const auto& r : _arr_DropChanceToApply)
        if (r.theUnitType == result.theUnitTypeOfDead) row = &r;
    if (!row) {
        Trace::Warning("no raised drop row for unit type {}: no dice rolled", ToString(result.theUnitTypeOfDead));
        return;
    }
    for (int n = RollDice(row->chance_Coin, random); n > 0; --n) drop.AddCoinAmount(result);
    for (int n = RollDice(row->chance_Jewel, random); n > 0; --n) result.num_Jewel += drop.CalcJewelDropAmount(result);
    for (int n = RollDice(row->chance_Item, random); n > 0; --n) drop.AddRandomItem(result);

    if (result.theUnitTypeOfDead != UnitType::Mob_Boss_Collectable) return;
    auto* up = UserProperty::Instance();
    SoulPiece* record = up ? up->GetDraSoulPiece(result.theSkinNameForDead) : nullptr;
    const UnitInfo* dragon = DBLocator::S_unitDB().GetDragonDBSlot(result.theSkinNameForDead);
    if (!record || !dragon) return;
    // The multiplier is a percentage on top of the adjusted chance: 2 with a multiplier of 50
    // becomes 3, so a roll below 3 wins. Either outcome is reported to the helper.
    const float r = random.Range(0.0f, 100.0f);
    const float p = _unluckyPlayerHelper.GetAdjustedChance(*dragon);
    if (r < p * (1.0f + row->multiplier_Soulpiece * 0.01f)) {
        _unluckyPlayerHelper.RecordSuccess(result.theSkinNameForDead);
        result.num_SoulPiece = 1;
    } else {
        _unluckyPlayerHelper.RecordFailure(result.theSkinNameForDead, record->IsOwned());
    }
}

void UnfixedDropHandler::OnPlayerSkinChange(const DropChance& tableOfSkin) {
    _dropChanceByAvatarSocket = tableOfSkin;
    Recompute();
}

void UnfixedDropHandler::OnPetChange(std::optional<DropChance> tableOfPet) {
    _dropChanceByPetSocket = tableOfPet;
    Recompute();
}

// Starts from the defaults each time, so repeated changes do not pile up. Coins and jewels add:
// 100 + 20 + 30 gives 150. Items scale by percent: 10 with 20 and 30 gives 15. A pet table that
// arrives before any avatar table waits in its field.
void UnfixedDropHandler::Recompute() {
    if (_arr_DropChanceToApply.size() != _arr_DropChance_Default.size())
        _arr_DropChanceToApply.assign(_arr_DropChance_Default.size(), DropChance{});
    if (!_dropChanceByAvatarSocket) return;
    const DropChance& p = *_dropChanceByAvatarSocket;
    const DropChance pet = _dropChanceByPetSocket.value_or(DropChance{});
    for (std::size_t i = 0; i < _arr_DropChance_Default.size(); ++i) {
        const DropChance& d = _arr_DropChance_Default[i];
        DropChance& out = _arr_DropChanceToApply[i];
        out.theUnitType = d.theUnitType;
        out.chance_Coin = d.chance_Coin + p.chance_Coin + pet.chance_Coin;
        out.chance_Jewel = d.chance_Jewel + p.chance_Jewel + pet.chance_Jewel;
        out.chance_Item = d.chance_Item * (1.0f + (p.chance_Item + pet.chance_Item) * 0.01f);
        out.multiplier_Soulpiece = d.multiplier_Soulpiece + p.multiplier_Soulpiece + pet.multiplier_Soulpiece;
    }
}

}  // namespace ew
