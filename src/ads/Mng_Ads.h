#pragma once
#include "platform/Game.h"

namespace ew {

// Rewarded video ads. The ad networks are not in the game yet: a request is
// logged as such, no video is shown and nothing is granted.
class Mng_Ads : public Component {
public:
    static Mng_Ads* Instance();
    void ShowVideoAd();
    // The developer menu's tests: a video straight from one network (the
    // third network has no handler, so its test does nothing).
    void ShowTestVideo_NetworkA();
    void ShowTestVideo_NetworkB();
    void ShowTestVideo_NetworkC();
    int VideoRequests() const { return _videoRequests; }

private:
    int _videoRequests = 0;
};

}  // namespace ew
