#pragma once
#include "platform/Object.h"

namespace ew {

// Hero time, the last seconds of a boss clock. Not in the game yet: its
// follow-me effect never runs.
class HeroHandler : public Component {
public:
    static HeroHandler* Instance();
    bool IsFollowMeRunning() const { return _followMe; }
    // The boss clock calls these; hero time itself is not in the game yet.
    void EnterHeroTime() { _isHeroTime = true; }
    void ExitHeroTime() { _isHeroTime = false; }
    bool IsHeroTime() const { return _isHeroTime; }
    void SetFollowMeForTest(bool on) { _followMe = on; }

private:
    bool _followMe = false;
    bool _isHeroTime = false;
};

}  // namespace ew
