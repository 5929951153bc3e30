/*
 * Runs the rewarded videos of slot B with one flag for a load in progress and one for a loaded
 * video. Load results update them, and ShowRewardedAd reads them to choose between showing,
 * loading and waiting.
 */
#include "ads/AdsNetworkB.h"

#include "ads/Mng_Ads.h"
#include "platform/Game.h"
#include "platform/Trace.h"

namespace ew {

AdsNetworkB::AdsNetworkB(Game& game, Mng_Ads& owner, std::string gameId, std::string adUnitId)
    : _game(game), _owner(owner), _gameId(std::move(gameId)), AD_UNIT_ID(std::move(adUnitId)) {}

AdsNetworkB::~AdsNetworkB() {
    RewardedAds& sdk = _game.rewardedAds(AdNetwork::B);
    if (sdk.CurrentListener() == this) sdk.SetListener(nullptr);
}

RewardedAds& AdsNetworkB::Sdk() {
    RewardedAds& sdk = _game.rewardedAds(AdNetwork::B);
    sdk.SetListener(this);
    return sdk;
}

void AdsNetworkB::Init() {
    // Called only for its side effect of registering the listener; no load starts here.
    Sdk();
    Trace::Msg("network B: initialised for game {} (test mode off)", _gameId);
}

void AdsNetworkB::LoadPlacement() {
    // Set before the call, so that a result delivered during Load is not overwritten afterwards.
    _m_WaitingForLoadingResult = true;
    Sdk().Load(AD_UNIT_ID);
}

bool AdsNetworkB::ShowRewardedAd() {
    if (_m_isRdy) {
        // The loaded video counts as spent even if Show fails, so the next request starts a load
        // instead of trying it again.
        _m_isRdy = false;
        if (Sdk().Show()) {
            _rewardOwed = true;
            return true;
        }
        Trace::Msg("network B: show failed for {}", AD_UNIT_ID);
        return false;
    }
    if (!_m_WaitingForLoadingResult) LoadPlacement();
    return false;
}

void AdsNetworkB::OnVideoLoaded() {
    _m_WaitingForLoadingResult = false;
    _m_isRdy = true;
}

void AdsNetworkB::OnVideoFailedToLoad(const std::string& why) {
    Trace::Msg("network B: failed to load {}: {}", AD_UNIT_ID, why);
    _m_WaitingForLoadingResult = false;
}

// A skipped video pays nothing, but the next one is loaded all the same: the
// player who skipped may well ask again.
void AdsNetworkB::OnVideoEnded(RewardedAds::VideoEnd end) {
    // The debt is copied and cleared first, so one started video pays at most once.
    const bool owed = _rewardOwed;
    _rewardOwed = false;
    if (end == RewardedAds::VideoEnd::Finished && owed) _owner.HandOutVideoReward();
    else Trace::Msg("network B: the video ended without its reward");
    // After a failed video no load starts here; the next ShowRewardedAd asks for it.
    if (end != RewardedAds::VideoEnd::Failed) LoadPlacement();
}

}  // namespace ew
