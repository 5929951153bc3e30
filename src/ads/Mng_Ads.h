#pragma once
#include <memory>

#include "economy/VideoAdsRandomRewardMC.h"
#include "platform/Game.h"

namespace ew {

// Rewarded video ads. The ad networks are not in the game yet: a request
// shows no video and counts as one watched to the end, so the video's reward
// (drawn by the video reward machine) comes at once on the ads reward board.
class Mng_Ads : public Component {
public:
    static constexpr const char* kRewardTitle = "광고 보상!";

    static Mng_Ads* Instance();
    void Awake() override;
    void ShowVideoAd();
    // What a network calls once its video was watched to the end.
    void HandOutVideoReward();
    // The developer menu's tests: a video straight from one network (the
    // third network has no handler, so its test does nothing).
    void ShowTestVideo_NetworkA();
    void ShowTestVideo_NetworkB();
    void ShowTestVideo_NetworkC();
    int VideoRequests() const { return _videoRequests; }

private:
    int _videoRequests = 0;
    std::unique_ptr<VideoAdsRandomRewardMC> _videoReward;
};

}  // namespace ew
