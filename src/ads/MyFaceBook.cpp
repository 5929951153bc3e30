/*
 * Opens the community addresses in the browser and pays jewels once for each of the two visits.
 * Two flags remember what was paid: they are taken from the loaded save record and written back on
 * a save request. A visit opens the address first, then starts a routine that waits, raises the
 * reward board and sets the flag.
 */
#include "ads/MyFaceBook.h"

#include "ads/AdsConfig.h"
#include "core/GameRequests.h"
#include "core/Mng_Game.h"
#include "core/ObserverLocator.h"
#include "data/ExternalLinks.h"
#include "data/RewardBox.h"
#include "online/RemoteSetting.h"
#include "platform/Trace.h"
#include "savedata/Container_SaveData.h"

namespace ew {

MyFaceBook* MyFaceBook::Instance() { return InstanceOf<MyFaceBook>(); }

void MyFaceBook::Awake() {
    ObserverLocator::Instance().Save_Load_RequestMonitor().RegisterAsObserver(this);
    std::string error;
    _pageAddress = ExternalLinks::Shipped(&error).homepage;
    if (!error.empty()) Trace::Warning("The community page is not configured: {}", error);
    // The same string serves both reads, so the first error must not be reported again as the
    // second.
    error.clear();
    _defaultSharePost = AdsConfig::Shipped(&error).sharePostUrl;
    if (!error.empty()) Trace::Warning("The share post is not configured: {}", error);
    TakeLoadedRecord();
}

void MyFaceBook::TakeLoadedRecord() {
    auto* mng = Mng_Game::Instance();
    const Container_SaveData* loaded = mng ? mng->ContainerLoaded() : nullptr;
    // Records are compared by address, so each is taken once; copying the same one again would
    // undo a flag set since it was loaded.
    if (loaded == _recordTaken) return;
    _recordTaken = loaded;
    // No record any more: the loader went back to a new game after a refusal.
    if (!loaded) _isFBLiked = _isFBShared = false;
    else OnLoadSavedData(*loaded);
}

void MyFaceBook::OnLoadSavedData(const Container_SaveData& record) {
    _isFBLiked = record.isFBLiked;
    _isFBShared = record.isFBShared;
}

void MyFaceBook::OnNotify(Container_SaveData& record, ObservableState state) {
    if (state != ObservableState::SaveRequest) {
        Trace::Warning("something wrong");
        return;
    }
    // Without this, a save made before anything else looked at the record would overwrite its
    // flags with stale ones.
    TakeLoadedRecord();
    record.isFBLiked = _isFBLiked;
    record.isFBShared = _isFBShared;
}

std::string MyFaceBook::SharePostAddress() const {
    auto* rs = RemoteSetting::Instance();
    // A loaded setting wins even when its address is empty, and the share request then does
    // nothing.
    if (rs && rs->M_LoadResult() == RemoteSetting::LoadResult::OK) return rs->CurSetting().fbSharePostUrl;
    return _defaultSharePost;
}

void MyFaceBook::RequestSharePost() {
    const std::string address = SharePostAddress();
    if (address.empty()) return;
    // A refused address (not http(s)) opened nothing, so it earns nothing.
    if (!game().browser().OpenURL(address)) return;
    TakeLoadedRecord();
    // The flag is set only after the delay, so the running check is what stops a second tap within
    // those 0.8 seconds from paying twice.
    if (!_isFBShared && !_shareReward.IsRunning()) _shareReward = StartRoutine(Delay_N_RewardForShare());
}

void MyFaceBook::VisitVostrelFB() {
    if (_pageAddress.empty()) {
        Trace::Warning("No address for the community page is configured");
        return;
    }
    if (!game().browser().OpenURL(_pageAddress)) return;
    TakeLoadedRecord();
    if (!_isFBLiked && !_pageReward.IsRunning()) _pageReward = StartRoutine(Delay_N_RewardForVostrelPage());
}

void MyFaceBook::GiveReward() {
    RewardBox reward;
    reward.numJewel = kRewardJewels;
    // The jewels are not added here; the box goes out as a request to the reward board.
    GameRequests::Of(game()).rewardBoard.Raise(kRewardTitle, reward);
}

// The player comes back from the browser to the reward, not into it.
Routine MyFaceBook::Delay_N_RewardForShare() {
    co_await WaitSeconds(kRewardDelay);
    GiveReward();
    // A save made during the wait still records the share as unpaid.
    _isFBShared = true;
}

Routine MyFaceBook::Delay_N_RewardForVostrelPage() {
    co_await WaitSeconds(kRewardDelay);
    GiveReward();
    _isFBLiked = true;
}

void MyFaceBook::HandleFBShareReward() {
    // Pays at once, without browser or delay; the getter takes a newly loaded record before
    // answering.
    if (IsFBShared()) return;
    GiveReward();
    _isFBShared = true;
}

}  // namespace ew
