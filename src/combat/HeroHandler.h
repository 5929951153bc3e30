#pragma once
#include "platform/Object.h"

namespace ew {

// Hero time, the last seconds of a boss clock. Not in the game yet: its
// follow-me effect never runs.
class HeroHandler : public Component {
public:
    static HeroHandler* Instance();
    bool IsFollowMeRunning() const { return _followMe; }
    void SetFollowMeForTest(bool on) { _followMe = on; }

private:
    bool _followMe = false;
};

}  // namespace ew
