/*
 * Works out the reward for a death and passes it on as one DropResult. OnEnemyDie fills in the
 * coins first, then lets the fixed and unfixed handlers add their share, while the arena pays
 * battle coins only; OnPlayerDie builds the drop of a lost match. Both end in HandOut, which goes
 * through the loot spawner if there is one. Observer events keep the unfixed handler up to date: a
 * skin or pet change refreshes its extra chance tables, and the scene start loads its saved record
 * once.
 */
#include "economy/Mng_Drop.h"

#include <algorithm>
#include <cmath>

#include "combat/BattleState.h"
#include "combat/EachEnemyControl.h"
#include "combat/Pet.h"
#include "combat/Player.h"
#include "combat/Root_CharSkin.h"
#include "combat/SocketHandler.h"
#include "core/Mng_Game.h"
#include "core/ObserverLocator.h"
#include "data/DBLocator.h"
#include "data/WaveDB.h"
#include "economy/Loot_Spawner.h"
#include "economy/Mng_Item.h"
#include "platform/Game.h"
#include "platform/Trace.h"
#include "savedata/Container_SaveData.h"
#include "story/Mng_Tutorial.h"

namespace ew {
namespace {

// Float products are clamped before the cast: a float at or past the range of
// int64 is undefined to convert.
std::int64_t TruncToInt64(float v) {
    // Written as a negation so that a NaN, which fails every comparison, also ends up as 0.
    if (!(v > 0)) return 0;
    if (v >= 9.2e18f) return static_cast<std::int64_t>(9.2e18);
    return static_cast<std::int64_t>(v);
}

// Each call loads the tables anew and returns one of the two lists. A failed load gives an empty
// list instead of stopping the game, as the coins are worked out without these rows.
std::vector<DropChance> EmbeddedRows(bool fixed) {
    std::string error;
    auto t = DropChance::LoadEmbedded(&error);
    if (!t) {
        Trace::Warning("drop chances refused, kills drop only their coins: {}", error);
        return {};
    }
    return fixed ? t->fixed : t->unfixed;
}

}  // namespace

Mng_Drop::Mng_Drop() : Mng_Drop(EmbeddedRows(true), EmbeddedRows(false)) {}

Mng_Drop::Mng_Drop(std::vector<DropChance> fixedRows, std::vector<DropChance> unfixedRows)
    : _m_FixedDropHandler(std::move(fixedRows)), _m_unfixedDropHandler(std::move(unfixedRows)) {}

Mng_Drop* Mng_Drop::Instance() { return InstanceOf<Mng_Drop>(); }

void Mng_Drop::Awake() {
    ObserverLocator::Instance().ObserverMonitorGeneral().RegisterAsObserver(
        this, {ObservableState::PlayerSkinChange, ObservableState::PlayerPetSkinChange, ObservableState::ScnPGStarted});
}

void Mng_Drop::OnNotify(ObservableState state) {
    if (state == ObservableState::ScnPGStarted) {
        // Stands in for the loader's call at the end of loading.
        OnLoad();
        return;
    }
    RefreshSocketTables();
}

// Until the player's socket handler is ready neither table is touched, so the pet's extra chances
// also wait for the skin. A pet that is absent or not ready is passed on as no table.
void Mng_Drop::RefreshSocketTables() {
    auto* player = Player::Instance();
    SocketHandler* skin = player ? player->GetSocketHandlerIfInited(false) : nullptr;
    if (!skin) return;
    OnPlayerSkinChange(skin->AdditionalDropChanceTable());
    Pet* pet = player->r_Pet ? player->r_Pet : Pet::Instance();
    SocketHandler* petHandler = pet ? pet->GetSocketHandlerIfInited() : nullptr;
    OnPetChange(petHandler ? std::optional<DropChance>(petHandler->AdditionalDropChanceTable()) : std::nullopt);
}

void Mng_Drop::OnLoad() {
    // The scene start can be notified more than once; a second load would put the saved record
    // over the one in use.
    if (_loaded) return;
    _loaded = true;
    auto& helper = _m_unfixedDropHandler.Helper();
    helper.StartObservingSaves();
    auto* mng = Mng_Game::Instance();
    if (mng && mng->ContainerLoaded()) {
        const auto& saved = mng->ContainerLoaded()->unluckyPlayerRecord;
        if (saved) helper.LoadRecord(*saved);
    }
}

Item* Mng_Drop::CoinBsterToRefer() {
    // The pointer is kept once found; while it is null, each call looks again, so the item manager
    // may appear later than this object.
    if (!_coinBsterToRefer)
        if (auto* items = Mng_Item::Instance()) _coinBsterToRefer = items->GetItem(ItemName::Bster_2_Coin);
    return _coinBsterToRefer;
}

// The steps build on each other: base amount for the place and wave, then the boss or fast-forward
// factor, the player's sockets, the pet's sockets, and last the coin booster. Reordering them can
// change the result, since the booster step cuts off fractions. Without a battle state the field's
// first wave is assumed.
std::int64_t Mng_Drop::CalcCoinDropAmount(const DropResult& result) {
    auto* wave = BattleState::Instance();
    const DungeonName place = wave ? wave->CurDungeon() : DungeonName::Field;
    std::int64_t amount = 0;
    if (place == DungeonName::Field) {
        auto* tut = Mng_Tutorial::Instance();
        const bool hard = tut && tut->IsTutCompleted(Tut_Goal::MoveToHardMode);
        amount = DBLocator::S_waveDB().GetFieldCoinDropAmount(wave ? wave->CurFieldWaveCount() : 1, hard);
        auto* mng = Mng_Game::Instance();
        // Only one factor applies: a field boss pays 10 times the base even in fast-forward, while
        // a base of 30 from an ordinary mob becomes 150 there. The limit is tested before
        // multiplying because signed overflow is undefined.
        if (result.theUnitTypeOfDead == UnitType::Mob_Boss_Collectable || result.theUnitTypeOfDead == UnitType::Mob_Boss_Normal)
            amount = amount > INT64_MAX / 10 ? INT64_MAX : amount * 10;
        else if (mng && mng->isFastForwardMode && result.theUnitTypeOfDead != UnitType::Mob_Tutorial)
            amount = amount > INT64_MAX / 5 ? INT64_MAX : amount * 5;
    } else {
        amount = DBLocator::S_waveDB().GetDungeonCoinDropAmount(place, wave ? wave->GetWaveCountOfCurDungeon() : 1);
    }
    if (auto* player = Player::Instance())
        if (SocketHandler* h = player->GetSocketHandlerIfInited(false)) amount = h->GetCoinAmountBySocket(amount);
    if (auto* pet = Pet::Instance())
        if (SocketHandler* h = pet->GetSocketHandlerIfInited()) amount = h->GetCoinAmountBySocket(amount);
    if (Item* booster = CoinBsterToRefer(); booster && booster->isUnderEffectNow)
        amount = TruncToInt64(booster->effectFigure * static_cast<float>(amount));
    return amount;
}

void Mng_Drop::AddCoinAmount(DropResult& result) {
    const std::int64_t add = CalcCoinDropAmount(result);
    // Stops at the largest value instead of wrapping. The test relies on num_Coin not being
    // negative, or the subtraction itself would overflow.
    result.num_Coin = add > INT64_MAX - result.num_Coin ? INT64_MAX : result.num_Coin + add;
}

void Mng_Drop::AddRandomItem(DropResult& result) {
    auto* items = Mng_Item::Instance();
    const ItemName name = items ? items->GetRandomItemNameForDrop() : ItemName::Unknown;
    if (name != ItemName::Unknown) result.itemNames.push_back(name);
}

void Mng_Drop::SetArenaStanding(std::int64_t opponentRank, std::int64_t matchboardSize) {
    _opponentRank = opponentRank;
    _matchboardSize = matchboardSize;
}

// The bounds are strict and a smaller value means a better opponent. On a board of 100, rank 1
// gives 0.01 and pays 6, rank 20 gives 0.2 and pays 5, rank 30 pays 4, and rank 90 pays 2.
std::int64_t Mng_Drop::BattleCoinsForNormalizedRank(float r) {
    if (r > 0.8f) return 2;
    if (r > 0.4f) return 3;
    if (r > 0.2f) return 4;
    if (r > 0.05f) return 5;
    return 6;
}

std::int64_t Mng_Drop::CalcBattleCoinDropAmountForWin() {
    auto* mng = Mng_Game::Instance();
    // A flagged game gets 1 whatever the rank, less than the lowest tier's 2.
    if (mng && mng->Guard().IsFlagged()) return 1;
    // Without a board size the rank means nothing; a NaN would slip past every
    // bound and pay the top amount, so it reads as the bottom of the board.
    float normalized = 1.0f;
    if (_matchboardSize > 0)
        normalized = static_cast<float>(_opponentRank) / static_cast<float>(_matchboardSize);
    else
        Trace::Warning("no arena board size: the win pays as for the last rank");
    Trace::Msg("normalized Rank for drop : {}", normalized);
    return BattleCoinsForNormalizedRank(normalized);
}

void Mng_Drop::OnEnemyDie(EachEnemyControl& enemy) {
    ++_deaths;
    DropResult result;
    result.theUnitTypeOfDead = enemy.theUnitType;
    result.theSkinNameForDead = enemy.skinNameToAttach;
    auto* wave = BattleState::Instance();
    const DungeonName place = wave ? wave->CurDungeon() : DungeonName::Field;
    Random& random = game().random();
    // The boss of the first field wave leaves a certain jewel and skips the fixed handler. The
    // test of wave is needed because place also reads as Field when there is no battle state.
    if (enemy.theUnitType == UnitType::Mob_Boss_Normal && place == DungeonName::Field && wave &&
        wave->CurFieldWaveCount() == 1) {
        AddCoinAmount(result);
        result.num_Jewel += CalcJewelDropAmount(result);
        _m_unfixedDropHandler.MakeDrop(result, *this, random);
    } else if (place == DungeonName::Arena) {
        // Arena wins stop here: no field coins and no roll of either handler.
        result.num_arenaCoin += CalcBattleCoinDropAmountForWin();
    } else {
        AddCoinAmount(result);
        _m_FixedDropHandler.MakeDrop(result, *this, random);
        _m_unfixedDropHandler.MakeDrop(result, *this, random);
    }
    HandOut(result);
}

void Mng_Drop::OnPlayerDie(bool triedEnough) {
    DropResult result;
    result.theUnitTypeOfDead = UnitType::Avatar;
    auto* player = Player::Instance();
    if (player && player->curInstantiatedSkin()) result.theSkinNameForDead = player->curInstantiatedSkin()->theSkinName;
    // Without enough effort the drop stays empty but is still handed out, so the popup request is
    // raised for each lost match.
    if (triedEnough) result.num_arenaCoin = 1;
    Trace::Msg("I will drop for PvpLose");
    HandOut(result);
}

void Mng_Drop::HandOut(const DropResult& result) {
    // Without a spawner nothing flies: popup drops still raise their request, and other drops are
    // credited at once.
    if (auto* spawner = Loot_Spawner::Instance())
        spawner->InitNewDrop(result);
    else
        Loot_Spawner::HandOutWithoutLoot(result);
}

}  // namespace ew
