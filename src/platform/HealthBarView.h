#pragma once
#include "platform/Object.h"

namespace ew {

// A health bar over a unit, in world space; the renderer draws it. A boss
// bar also shows its clock.
class HealthBarView : public Component {
public:
    float fill = 1.0f;
    bool isBoss = false;
    float timerFill = -1;  // 0..1 for a boss bar, -1 without a clock
    void SetFill(float f) { fill = f < 0 ? 0 : (f > 1 ? 1 : f); }
    void OnReuse() override {
        fill = 1.0f;
        isBoss = false;
        timerFill = -1;
    }
};

}  // namespace ew
