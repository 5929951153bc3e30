#include "ads/Mng_Ads.h"

#include "ads/MyFaceBook.h"
#include "core/GameRequests.h"
#include "online/RemoteSetting.h"
#include "platform/Trace.h"

namespace ew {

Mng_Ads* Mng_Ads::Instance() { return InstanceOf<Mng_Ads>(); }

void Mng_Ads::Awake() {
    std::string error;
    _config = AdsConfig::Shipped(&error);
    if (!error.empty()) Trace::Warning("The ad accounts are not configured: {}", error);
    // The network choice draws from a stream of its own, so watching videos
    // leaves the battle's random draws as they would have been.
    _dice.Seed(game().random().SeedValue() ^ 0x61647344696365ull);
    _videoReward = std::make_unique<VideoAdsRandomRewardMC>(game());
    _adsNetworkA = std::make_unique<AdsNetworkA>(game(), *this, _config.networkAUnitId, _config.networkATestDevices);
    _adsNetworkB = std::make_unique<AdsNetworkB>(game(), *this, _config.networkBGameId, _config.networkBAdUnitId);
    // The game's shell makes the community rewards' owner for the whole run;
    // a scene built without it still gets one beside the videos.
    if (!game().FindObjectOfType<MyFaceBook>(true)) gameObject().AddComponent<MyFaceBook>();
    Trace::Msg("Mng_Ads will init adhandlers.");
    _adsNetworkA->Init();
    _adsNetworkB->Init();
}

void Mng_Ads::SetAdsRatio() {
    const Setting& s = RemoteSetting::Current();
    adsNetworkBRatio = s.adsNetworkBRatio;
    adsNetworkARatio = s.adsNetworkARatio;
    adsNetworkCRatio = s.adsNetworkCRatio;
    Trace::Msg("ads ratio B : {}, A : {}, C : {}", adsNetworkBRatio, adsNetworkARatio, adsNetworkCRatio);
}

Mng_Ads::VideoRequest Mng_Ads::ShowVideoAd() {
    const double now = game().clock().realTime;
    if (now - _lastRequestRealTime < VIDEO_REQUEST_OFFSET) return VideoRequest::Ignored;
    _lastRequestRealTime = now;
    // One video at a time: a request while one plays would only start a load.
    if (IsVideoPlaying()) return VideoRequest::Ignored;
    ++_videoRequests;
    SetAdsRatio();
    const float d = _dice.Value();
    Trace::Msg("dice for Video : {}", d);
    bool started = false;
    if (adsNetworkBRatio > d) {
        started = _adsNetworkB->ShowRewardedAd() || _adsNetworkA->ShowRewardedAd();
    } else {
        started = _adsNetworkA->ShowRewardedAd() || _adsNetworkB->ShowRewardedAd();
    }
    if (!started) {
        Trace::Msg("no video is ready on either network");
        return VideoRequest::NoVideo;
    }
    return VideoRequest::Started;
}

void Mng_Ads::HandOutVideoReward() {
    const RewardBox& box = _videoReward->OperateMC();
    ++_rewards.count;
    _rewards.coins += box.numCoin;
    _rewards.jewels += box.numJewel;
    if (box.itemNameAndQties)
        for (const auto& [item, n] : *box.itemNameAndQties) _rewards.items[item] += n;
    GameRequests::Of(game()).adsRewardBoard.Raise(kRewardTitle, box);
}

bool Mng_Ads::IsVideoPlaying() const {
    return (_adsNetworkA && _adsNetworkA->IsShowing()) || (_adsNetworkB && _adsNetworkB->IsShowing());
}

void Mng_Ads::ShowTestVideo_NetworkA() {
    if (!_adsNetworkA->ShowRewardedAd()) Trace::Msg("network A has no test video ready; loading one");
}
void Mng_Ads::ShowTestVideo_NetworkB() {
    if (!_adsNetworkB->ShowRewardedAd()) Trace::Msg("network B has no test video ready; loading one");
}
void Mng_Ads::ShowTestVideo_NetworkC() {}

}  // namespace ew
