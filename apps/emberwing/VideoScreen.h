#pragma once
// The desktop's stand-in for an ad network's video player: a card over the
// whole screen with a countdown. The player watches it to the end for the
// reward, or skips it and gets nothing.
#include <memory>

#include "platform/Ref.h"
#include "platform/RewardedAds.h"

namespace ew {

class Game;
class VideoCard;

class VideoScreen : public VideoPresenter {
public:
    static constexpr const char* kSkipCaption = "건너뛰기 (보상 없음)";

    explicit VideoScreen(Game& game) : _game(game) {}
    void Begin(SimulatedRewardedAds& video) override;
    void End(SimulatedRewardedAds& video) override;

private:
    Game& _game;
    Ref<VideoCard> _card;
};

}  // namespace ew
