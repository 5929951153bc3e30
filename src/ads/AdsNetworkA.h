#pragma once
#include <string>
#include <vector>

#include "platform/RewardedAds.h"

namespace ew {

class Game;
class Mng_Ads;

// Network A keeps one video loaded: it asks for the next one as soon as the
// last one closes.
class AdsNetworkA : public RewardedAds::Listener {
public:
    AdsNetworkA(Game& game, Mng_Ads& owner, std::string unitId, std::vector<std::string> testDevices);
    ~AdsNetworkA() override;
    AdsNetworkA(const AdsNetworkA&) = delete;
    AdsNetworkA& operator=(const AdsNetworkA&) = delete;

    void Init();
    // True when a video started; otherwise a load is asked for.
    bool ShowRewardedAd();
    void CreateAndLoadRewardedAd();
    bool IsShowing() { return Sdk().IsShowing(); }

    void OnVideoLoaded() override;
    void OnVideoFailedToLoad(const std::string& why) override;
    void OnVideoEnded(RewardedAds::VideoEnd end) override;

private:
    RewardedAds& Sdk();
    void OnUserEarnedReward();
    void OnRewardedAdClosed();

    Game& _game;
    Mng_Ads& _owner;
    std::string MY_REWARDED_VIDEO_UNIT_ID;
    std::vector<std::string> _testDevices;
    bool _rewardOwed = false;  // a video of ours is playing and has not paid yet
};

}  // namespace ew
