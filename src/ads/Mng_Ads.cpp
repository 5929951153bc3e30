#include "ads/Mng_Ads.h"

#include "core/GameRequests.h"
#include "platform/Trace.h"

namespace ew {

Mng_Ads* Mng_Ads::Instance() { return InstanceOf<Mng_Ads>(); }

void Mng_Ads::Awake() { _videoReward = std::make_unique<VideoAdsRandomRewardMC>(game()); }

void Mng_Ads::ShowVideoAd() {
    ++_videoRequests;
    Trace::Msg("placeholder rewarded ads: no video is shown; it counts as watched");
    HandOutVideoReward();
}

void Mng_Ads::HandOutVideoReward() {
    if (!_videoReward) _videoReward = std::make_unique<VideoAdsRandomRewardMC>(game());
    GameRequests::Of(game()).adsRewardBoard.Raise(kRewardTitle, _videoReward->OperateMC());
}

void Mng_Ads::ShowTestVideo_NetworkA() { Trace::Msg("placeholder rewarded ads: no network-A test video"); }
void Mng_Ads::ShowTestVideo_NetworkB() { Trace::Msg("placeholder rewarded ads: no network-B test video"); }
void Mng_Ads::ShowTestVideo_NetworkC() {}

}  // namespace ew
