#pragma once
#include "platform/Object.h"

namespace ew {

// The rage gauge and berserker mode. Hits are counted; the mode itself is not
// in the game yet, so it never starts.
class BerserkerHandler : public Component {
public:
    static BerserkerHandler* Instance();
    bool IsBerserkerOn() const { return _isBerserkerMode; }
    bool IsBerserkerMode() const { return _isBerserkerMode; }
    void AddBerserkerPoint() { ++_points; }
    // The red potion: fills the gauge at once.
    void AddFullBerserkerPoint() {}
    long long Points() const { return _points; }
    // For tests of what berserker mode changes elsewhere.
    void SetBerserkerModeForTest(bool on) { _isBerserkerMode = on; }

private:
    bool _isBerserkerMode = false;
    long long _points = 0;
};

}  // namespace ew
