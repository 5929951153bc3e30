#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "ads/AdsConfig.h"
#include "ads/AdsNetworkA.h"
#include "ads/AdsNetworkB.h"
#include "data/Enums.h"
#include "economy/VideoAdsRandomRewardMC.h"
#include "platform/Game.h"

namespace ew {

// Rewarded videos: which network is asked first follows the operators'
// share for network B, the other network stands in when the first has no
// video, and only a video watched to the end pays (drawn by the video reward
// machine, shown on the ads reward board).
class Mng_Ads : public Component {
public:
    static constexpr const char* kRewardTitle = "광고 보상!";
    // Taps closer together than this start one request, never two videos.
    static constexpr double VIDEO_REQUEST_OFFSET = 1.8;

    enum class VideoRequest { Ignored, Started, NoVideo };

    // What the videos paid in this run.
    struct RewardTally {
        int count = 0;
        std::int64_t coins = 0, jewels = 0;
        std::map<ItemName, int> items;
    };

    static Mng_Ads* Instance();
    void Awake() override;
    VideoRequest ShowVideoAd();
    // What a network calls once its video was watched to the end.
    void HandOutVideoReward();
    void SetAdsRatio();
    // The developer menu's tests: a video straight from one network (the
    // third network has no handler, so its test does nothing).
    void ShowTestVideo_NetworkA();
    void ShowTestVideo_NetworkB();
    void ShowTestVideo_NetworkC();

    bool IsVideoPlaying() const;
    int VideoRequests() const { return _videoRequests; }
    const RewardTally& Rewards() const { return _rewards; }
    const AdsConfig& Config() const { return _config; }
    AdsNetworkB* NetworkB() const { return _adsNetworkB.get(); }

    float adsNetworkBRatio = 0.3f, adsNetworkARatio = 0.4f, adsNetworkCRatio = 0.3f;

private:
    double _lastRequestRealTime = 0;
    int _videoRequests = 0;
    RewardTally _rewards;
    AdsConfig _config;
    Random _dice;
    std::unique_ptr<AdsNetworkA> _adsNetworkA;
    std::unique_ptr<AdsNetworkB> _adsNetworkB;
    std::unique_ptr<VideoAdsRandomRewardMC> _videoReward;
};

}  // namespace ew
