#pragma once
#include "data/RewardBox.h"

namespace ew {

class Game;

// What a watched rewarded video pays: always some jewels, and either coins
// worth a stretch of the current field or a potion or two.
class VideoAdsRandomRewardMC {
public:
    static constexpr float CHANCE_COIN = 30.0f;  // percent of rewards whose extra is coins

    explicit VideoAdsRandomRewardMC(Game& game) : _game(game) {}

    // Refills the one box and answers it; the next call refills it again.
    const RewardBox& OperateMC();

private:
    Game& _game;
    RewardBox _videoRewardBox;
};

}  // namespace ew
