/*
 * Rolls a rewarded video's contents: jewels first, then either coins scaled from the field's coin
 * drop or a stack of one booster item. All draws come from the game's shared random source, so
 * adding or reordering one shifts the results of those after it.
 */
#include "economy/VideoAdsRandomRewardMC.h"

#include <cstdint>
#include <limits>

#include "combat/BattleState.h"
#include "data/DBLocator.h"
#include "data/WaveDB.h"
#include "platform/Game.h"
#include "story/Mng_Tutorial.h"

namespace ew {

namespace {
std::int64_t Times(std::int64_t amount, std::int64_t factor) {
    // Tests by division, so the check itself cannot overflow; `factor` must be above zero.
    return amount > std::numeric_limits<std::int64_t>::max() / factor ? std::numeric_limits<std::int64_t>::max()
                                                                      : amount * factor;
}
}  // namespace

const RewardBox& VideoAdsRandomRewardMC::OperateMC() {
    Random& random = _game.random();
    _videoRewardBox.Reset();

    const float r = random.Range(0.0f, 100.0f);
    // The limits are cumulative: 50% give 10, 35% give 20 and 15% give 100, or 27 on average.
    _videoRewardBox.numJewel = r < 50.0f ? 10 : r < 85.0f ? 20 : 100;

    if (random.Range(0.0f, 100.0f) < CHANCE_COIN) {
        auto* place = BattleState::Instance();
        auto* tut = Mng_Tutorial::Instance();
        const bool hard = tut && tut->IsTutCompleted(Tut_Goal::MoveToHardMode);
        const std::int64_t drop =
            DBLocator::S_waveDB().GetFieldCoinDropAmount(place ? place->CurFieldWaveCount() : 1, hard);
        // About two rolls in three pay five times the drop: 300 becomes 1500, otherwise 3000.
        _videoRewardBox.numCoin = Times(drop, random.Range(0.0f, 0.3f) <= 0.2f ? 5 : 10);
    } else {
        const int count = random.Range(1, 3);
        const float which = random.Range(0.0f, 100.0f);
        const ItemName item = which < 42.0f ? ItemName::Bster_AutoAttack
                              : which < 84.0f ? ItemName::Bster_2_Coin
                                              : ItemName::Berserker;
        _videoRewardBox.itemNameAndQties = RewardBox::ItemQties{{item, count}};
    }
    return _videoRewardBox;
}

}  // namespace ew
