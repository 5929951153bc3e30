#include "ads/Mng_Ads.h"

#include "platform/Trace.h"

namespace ew {

Mng_Ads* Mng_Ads::Instance() { return InstanceOf<Mng_Ads>(); }

void Mng_Ads::ShowVideoAd() {
    ++_videoRequests;
    Trace::Msg("placeholder rewarded ads: no video is shown and nothing is granted");
}

}  // namespace ew
