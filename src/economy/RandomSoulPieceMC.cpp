/*
 * Runs the soul-piece machine from a queue of random numbers that is saved with the game. The
 * constructor takes the queue from the loaded record or fills a new one, and registers for save
 * requests. Each draw takes two numbers from the front: the first is compared with the running
 * sums of the tier chances, the second picks a dragon inside that tier. New numbers join at the
 * back, so those already waiting keep their order. The result goes to a reward board, as a piece
 * or, for a dragon already owned, as a jewel refund.
 */
#include "economy/RandomSoulPieceMC.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "core/GameRequests.h"
#include "core/LoadedRecord.h"
#include "core/ObserverLocator.h"
#include "data/DBLocator.h"
#include "data/RewardBox.h"
#include "data/UnitDB.h"
#include "data/UnitInfo.h"
#include "economy/UserProperty.h"
#include "platform/Game.h"
#include "platform/Trace.h"
#include "savedata/Container_SaveData.h"

namespace ew {

namespace {
using S = CharSkinName;

// Falls back to the enum name when the unit database has no entry or no Korean name, so the reward
// board has a text to show.
std::string DisplayName(CharSkinName skin) {
    const UnitInfo* info = DBLocator::S_unitDB().GetDragonDBSlot(skin);
    return info && !info->TheSkinNameInKorean().empty() ? info->TheSkinNameInKorean() : ToString(skin);
}
}  // namespace

const std::array<TierForMC, RandomSoulPieceMC::kNumTiers>& RandomSoulPieceMC::Tiers() {
    // The chances add up to 1.00001, a little over 1, so that no number of
    // the pool, 1 included, falls past the last tier.
    static const std::array<TierForMC, kNumTiers> tiers{{
    {{S::Dra_Air_Bird, S::Dra_Gong_Arctic, S::Dra_Gong_Jungle, S::Dra_Gong_Vol, S::Dra_Wyvern_Fire, S::Dra_Wyvern_Foreset, S::Dra_Wyvern_Sea, S::Dra_Wyvern_Ice, S::Dra_Wyvern_Lightning, S::Dra_Wyvern_Desert, S::Dra_Yellow}, 0.275f},
    {{S::Dra_Fish_Shark, S::Dra_Fish_Sting, S::Dra_Fish_Whale, S::Dra_Land_Forest, S::Dra_Land_Mountain, S::Dra_Land_MtSnow, S::Dra_Yellow_Twin}, 0.17f},
    {{S::Dra_Ball_Baseball, S::Dra_Ball_Soccer, S::Dra_Ball_Basketball, S::Dra_Fish_Bok, S::Dra_Land_Oasis, S::Dra_Weather_Hot, S::Dra_Weather_Rain, S::Dra_Weather_Autumn}, 0.2f},
    {{S::Dra_Sea}, 0.02f},
    {{S::Dra_Job_Knight, S::Dra_Job_Samurai, S::Dra_Job_Wiz, S::Dra_Weather_Snow, S::Dra_Job_Miner, S::Dra_Job_Diver, S::Dra_Job_Ninja}, 0.08f},
    {{S::Dra_Land_Vol}, 0.015f},
    {{S::Dra_Land_Tower, S::Dra_Land_Keep, S::Dra_Job_Mummy, S::Dra_Job_Artillery, S::Dra_Job_Pizzaboy, S::Dra_Job_BlueSamurai, S::Dra_Job_Eskimo, S::Dra_Land_Pyramid}, 0.1f},
    {{S::Dra_Asi_Black, S::Dra_Asi_Jade, S::Dra_Asi_Green, S::Dra_Asi_White}, 0.04f},
    {{S::Dra_Land_Castle, S::Dra_Air_Lightning}, 0.015f},
    {{S::Dra_Job_Soldier, S::Dra_Job_Gladiator}, 0.01f},
    {{S::Dra_Skeleton, S::Dra_Job_Tank, S::Dra_Sleep, S::Dra_Asi_Sin}, 0.014f},
    {{S::Dra_Job_Bomb, S::Dra_Space_Alien, S::Dra_Space_Meteor, S::Dra_Mecha_Mark1, S::Dra_Hell_Reaper, S::Dra_Land_GoldMine, S::Dra_Job_Parcel, S::Dra_Fish_Megalodon}, 0.015f},
    {{S::Dra_Job_Hiphop, S::Dra_Job_Rocker, S::Dra_Asi_BlackRedish, S::Dra_Job_Berserker, S::Dra_Job_Warlock, S::Dra_Ghost}, 0.01f},
    {{S::Dra_Job_Jet, S::Dra_Job_Napoleon, S::Dra_Space_Blackhole, S::Dra_Job_DJ, S::Dra_Land_Vol_Jin, S::Dra_Job_Warship}, 0.009f},
    {{S::Dra_Blizzard, S::Dra_ThunderStorm, S::Dra_Valkyrie, S::Dra_Wyvern_Angel}, 0.005f},
    {{S::Dra_Mecha_Mark2, S::Dra_Sea_Jin, S::Dra_Sky_Castle, S::Dra_Air_BlueLightning, S::Dra_Air_Crystal, S::Dra_Hell_Fire}, 0.008f},
    {{S::Dra_Job_Chunje, S::Dra_Hell_Spirit, S::Dra_Cowboy, S::Dra_Pirate, S::Dra_SolarWind, S::Dra_Red_Elder, S::Dra_Land_GoldCastle, S::Dra_Job_Spaceship}, 0.004f},
    {{S::Dra_Job_Racer, S::Dra_Fish_Mobidick, S::Dra_Yellow_Elder, S::Dra_Job_NineTail, S::Dra_Asi_IceWhite, S::Dra_SaberTooth, S::Dra_Asi_Paraoh, S::Dra_FlameLion, S::Dra_Mecha_UniversalWeapon, S::Dra_Job_Corsair, S::Dra_Typhoon, S::Dra_MoltenCore, S::Dra_TurtleShip, S::Dra_LanceKnight, S::Dra_Missile, S::Dra_Train}, 0.007f},
    {{S::Dra_Proto, S::Dra_God_Ra, S::Dra_KalBaram, S::Dra_SolarSystem, S::Dra_Malphite, S::Dra_Leesin, S::Dra_Grim, S::Dra_Gandalf, S::Dra_WyvernDemon, S::Dra_GDemon, S::Dra_Galaxy}, 0.00301f},
    }};
    return tiers;
}

const std::array<float, RandomSoulPieceMC::kNumTiers>& RandomSoulPieceMC::TierEnds() {
    // Adding the chances as floats drifts off the decimal sums (0.99999 would
    // land a hair either side of a boundary depending on the order): the
    // chances are written to five decimals, so they are summed as whole
    // hundred-thousandths and each sum is turned into a float once.
    static const std::array<float, kNumTiers> ends = [] {
        std::array<float, kNumTiers> out{};
        std::int64_t units = 0;
        for (int i = 0; i < kNumTiers; ++i) {
            // Rounding removes the error of the float: 0.275 becomes 27500 and 0.17 adds 17000, so
            // the second end is 44500 / 100000 = 0.445. A chance finer than five decimals would be
            // rounded off here.
            units += std::llround(static_cast<double>(Tiers()[static_cast<std::size_t>(i)].chance) * 100000.0);
            out[static_cast<std::size_t>(i)] = static_cast<float>(static_cast<double>(units) / 100000.0);
        }
        return out;
    }();
    return ends;
}

std::optional<int> RandomSoulPieceMC::TierOf(float d) {
    for (int i = 0; i < kNumTiers; ++i)
        if (d < TierEnds()[static_cast<std::size_t>(i)]) return i;
    return std::nullopt;
}

// Scales the value by the count and rounds down: 0.5 among 11 dragons gives 5.5 and so index 5.
// The clamp matters for 1.0, which would otherwise give 11, one past the last index. An empty tier
// gives 0, which is not a valid index there.
std::size_t RandomSoulPieceMC::SkinIndexOf(float e, std::size_t count) {
    if (count == 0) return 0;
    // NaN fails both comparisons of clamp's checks the wrong way: catch it first.
    const float clamped = std::isnan(e) ? 0.0f : std::clamp(e, 0.0f, kMaxDice);
    const auto index = static_cast<std::size_t>(std::floor(static_cast<double>(clamped) * static_cast<double>(count)));
    return std::min(index, count - 1);
}

// The mixed seed gives this machine a sequence of its own, yet the same game seed still fills the
// same first pool.
RandomSoulPieceMC::RandomSoulPieceMC(Game& game, const LoadedRecord* loader)
    : _game(game), _dice(game.random().SeedValue() ^ 0x736F756C70696563ull) {
    const Container_SaveData* loaded = loader ? loader->ContainerLoaded() : nullptr;
    // A saved pool is taken as it is, even when empty or short; TakeDice fills it before the first
    // draw. Only a record without a pool leads to new numbers here.
    if (loaded && loaded->diceResultPool_soulpieceMC) {
        _diceResultPool = *loaded->diceResultPool_soulpieceMC;
        if (_diceResultPool.empty())
            Trace::Msg("I loaded diceResult pool for random soul piece machine. length is 0");
        else
            Trace::Msg("I loaded diceResult pool for random soul piece machine. length is {} starting with {}",
                       _diceResultPool.size(), _diceResultPool.front());
    } else {
        for (std::size_t i = 0; i < kPoolSize; ++i) _diceResultPool.push_back(_dice.Range(0.0f, 1.0f));
    }
    ObserverLocator::Instance().Save_Load_RequestMonitor().RegisterAsObserver(this);
}

void RandomSoulPieceMC::TopUpPool() {
    while (_diceResultPool.size() < kPoolSize) _diceResultPool.push_back(_dice.Range(0.0f, kMaxDice));
}

// Topped up before the read because front() on an empty queue is undefined, and again afterwards
// so that a save made after the draw holds at least kPoolSize numbers. A loaded pool longer than
// that is not cut; it shrinks by one with each number taken.
float RandomSoulPieceMC::TakeDice() {
    TopUpPool();
    const float d = _diceResultPool.front();
    _diceResultPool.pop_front();
    TopUpPool();
    return d;
}

void RandomSoulPieceMC::OperateMC(std::function<void()> afterHandout) {
    const float d = TakeDice();
    Trace::Msg("random soul piece mc diceresult pool length : {}", _diceResultPool.size());
    Trace::Msg("dice result for Tier Choice :{}", d);
    // Stays at the first tier when the value lies past the last end, so a draw still gives a
    // dragon.
    int tier = 0;
    if (const auto chosen = TierOf(d)) {
        tier = *chosen;
        Trace::Msg("Random MC tier(from 0) : {}", tier);
    } else {
        Trace::Warning("something wrong");
    }
    const auto& skins = Tiers()[static_cast<std::size_t>(tier)].skinNames;
    // This second TakeDice must follow the one for the tier: swapping them would change what a
    // saved pool yields.
    const CharSkinName skin = skins[SkinIndexOf(TakeDice(), skins.size())];
    _soulPieceRewarded = skin;

    auto* wallet = UserProperty::Instance();
    GameRequests& requests = GameRequests::Of(_game);
    // Without a wallet the dragon counts as not owned and the piece is given. The return below
    // keeps the callback, moved into the first request, from being used again.
    if (!wallet || !wallet->IsOwned(skin)) {
        requests.rewardBoardThen.Raise(DisplayName(skin), RewardBox(0, 0, std::nullopt, skin), std::move(afterHandout));
        return;
    }
    Trace::Msg("You already have {}", ToString(skin));
    // The owned dragon's piece is named as well; its record is complete, so it adds nothing.
    requests.rewardBoardThen.Raise(fmt::format(kOwnedText, DisplayName(skin), kRefundJewels),
                                   RewardBox(0, kRefundJewels, std::nullopt, skin), std::move(afterHandout));
}

void RandomSoulPieceMC::OnNotify(Container_SaveData& record, ObservableState state) {
    if (state != ObservableState::SaveRequest) {
        Trace::Warning("something wrong");
        return;
    }
    // Copied, not moved, because the machine goes on drawing from its own pool after the save.
    record.diceResultPool_soulpieceMC = _diceResultPool;
}

}  // namespace ew
