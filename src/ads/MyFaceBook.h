#pragma once
#include <string>

#include "core/IObserver.h"
#include "platform/Game.h"

namespace ew {

class Container_SaveData;

// Two one-time rewards for visiting the studio's community: sharing its post
// and opening its page. Opening the address is all it takes; the flags that
// the rewards were given travel in the save.
class MyFaceBook : public Component, public IObserver<Container_SaveData> {
public:
    static constexpr const char* kRewardTitle = "보상 증정!";
    static constexpr int kRewardJewels = 50;
    static constexpr double kRewardDelay = 0.8;

    static MyFaceBook* Instance();

    bool IsFBLiked() { return TakeLoadedRecord(), _isFBLiked; }
    bool IsFBShared() { return TakeLoadedRecord(), _isFBShared; }

    void RequestSharePost();
    void VisitVostrelFB();
    void HandleFBShareReward();
    // The address the share button opens now: the setting's, or the shipped
    // post while no setting file has been taken.
    std::string SharePostAddress() const;
    const std::string& PageAddress() const { return _pageAddress; }

    void OnLoadSavedData(const Container_SaveData& record);
    void OnNotify(Container_SaveData& record, ObservableState state) override;
    void Awake() override;

private:
    // The loader picks the record after this component exists and knows
    // nothing of it: a record chosen since the last look is taken now.
    void TakeLoadedRecord();
    Routine Delay_N_RewardForShare();
    Routine Delay_N_RewardForVostrelPage();
    void GiveReward();

    bool _isFBLiked = false, _isFBShared = false;
    RoutineHandle _shareReward, _pageReward;
    std::string _pageAddress, _defaultSharePost;
    const Container_SaveData* _recordTaken = nullptr;
};

}  // namespace ew
