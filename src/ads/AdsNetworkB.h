#pragma once
#include <string>

#include "platform/RewardedAds.h"

namespace ew {

class Game;
class Mng_Ads;

// Network B loads only when asked: the first request after the start finds
// nothing ready and starts the load for the next one.
class AdsNetworkB : public RewardedAds::Listener {
public:
    AdsNetworkB(Game& game, Mng_Ads& owner, std::string gameId, std::string adUnitId);
    ~AdsNetworkB() override;
    AdsNetworkB(const AdsNetworkB&) = delete;
    AdsNetworkB& operator=(const AdsNetworkB&) = delete;

    void Init();
    // True when a video started; otherwise a load is asked for unless one runs.
    bool ShowRewardedAd();
    bool IsShowing() { return Sdk().IsShowing(); }
    bool IsRdy() const { return _m_isRdy; }
    bool WaitingForLoadingResult() const { return _m_WaitingForLoadingResult; }

    void OnVideoLoaded() override;
    void OnVideoFailedToLoad(const std::string& why) override;
    void OnVideoEnded(RewardedAds::VideoEnd end) override;

private:
    RewardedAds& Sdk();
    void LoadPlacement();

    Game& _game;
    Mng_Ads& _owner;
    std::string _gameId, AD_UNIT_ID;
    bool _m_isRdy = false;
    bool _m_WaitingForLoadingResult = false;
    bool _rewardOwed = false;
};

}  // namespace ew
