/*
 * Drives the rewarded videos of slot A and passes an earned reward on to Mng_Ads. Loads and shows
 * go through Sdk(), which registers this object as listener each time, so the results come back
 * here. A started video marks a reward as owed, its end settles that, and closing asks for the
 * next load.
 */
#include "ads/AdsNetworkA.h"

#include "ads/Mng_Ads.h"
#include "platform/Game.h"
#include "platform/Trace.h"

namespace ew {

AdsNetworkA::AdsNetworkA(Game& game, Mng_Ads& owner, std::string unitId, std::vector<std::string> testDevices)
    : _game(game), _owner(owner), MY_REWARDED_VIDEO_UNIT_ID(std::move(unitId)), _testDevices(std::move(testDevices)) {}

AdsNetworkA::~AdsNetworkA() {
    // Asks the game directly because Sdk() would register this dying object again. A listener that
    // has since taken its place is left alone.
    RewardedAds& sdk = _game.rewardedAds(AdNetwork::A);
    if (sdk.CurrentListener() == this) sdk.SetListener(nullptr);
}

// The network may be swapped by the host at any time; whoever is there now reports to us.
RewardedAds& AdsNetworkA::Sdk() {
    RewardedAds& sdk = _game.rewardedAds(AdNetwork::A);
    sdk.SetListener(this);
    return sdk;
}

void AdsNetworkA::Init() {
    Trace::Msg("network A: {} test devices", _testDevices.size());
    CreateAndLoadRewardedAd();
}

void AdsNetworkA::CreateAndLoadRewardedAd() { Sdk().Load(MY_REWARDED_VIDEO_UNIT_ID); }

bool AdsNetworkA::ShowRewardedAd() {
    RewardedAds& sdk = Sdk();
    if (sdk.IsReady() && sdk.Show()) {
        _rewardOwed = true;
        return true;
    }
    CreateAndLoadRewardedAd();
    return false;
}

void AdsNetworkA::OnVideoLoaded() { Trace::Msg("network A: rewarded ad loaded"); }

void AdsNetworkA::OnVideoFailedToLoad(const std::string& why) { Trace::Msg("network A: no rewarded ad loaded: {}", why); }

void AdsNetworkA::OnVideoEnded(RewardedAds::VideoEnd end) {
    // The reward must come before the close, which clears the owed flag and would otherwise cancel
    // the payment.
    if (end == RewardedAds::VideoEnd::Finished) OnUserEarnedReward();
    else if (end == RewardedAds::VideoEnd::Failed) Trace::Msg("network A: the rewarded ad could not be shown");
    OnRewardedAdClosed();
}

void AdsNetworkA::OnUserEarnedReward() {
    if (!_rewardOwed) return;
    // Cleared before paying, so a repeated end event finds nothing owed.
    _rewardOwed = false;
    _owner.HandOutVideoReward();
}

void AdsNetworkA::OnRewardedAdClosed() {
    _rewardOwed = false;
    CreateAndLoadRewardedAd();
}

}  // namespace ew
