#include "ads/Mng_Ads.h"

#include "platform/Trace.h"

namespace ew {

Mng_Ads* Mng_Ads::Instance() { return InstanceOf<Mng_Ads>(); }

void Mng_Ads::ShowVideoAd() {
    ++_videoRequests;
    Trace::Msg("placeholder rewarded ads: no video is shown and nothing is granted");
}

void Mng_Ads::ShowTestVideo_NetworkA() { Trace::Msg("placeholder rewarded ads: no network-A test video"); }
void Mng_Ads::ShowTestVideo_NetworkB() { Trace::Msg("placeholder rewarded ads: no network-B test video"); }
void Mng_Ads::ShowTestVideo_NetworkC() {}

}  // namespace ew
