#pragma once
#include "platform/Object.h"

namespace ew {

// A health bar over a unit, in world space; the renderer draws it. A boss
// bar also shows its clock.
class HealthBarView : public Component {
public:
    // The bar's track in world units; the frame around it and a boss's clock
    // under it come on top (see ReachBelow).
    static constexpr Vec2 kNormalSize{1.1f, 0.16f}, kBossSize{2.8f, 0.3f};

    float fill = 1.0f;
    bool isBoss = false;
    float timerFill = -1;  // 0..1 for a boss bar, -1 without a clock
    void SetFill(float f) { fill = f < 0 ? 0 : (f > 1 ? 1 : f); }
    Vec2 Size() const { return isBoss ? kBossSize : kNormalSize; }
    // How far the drawn bar reaches below its object's point, frame and clock
    // included, in world units: what must stay clear to be read.
    float ReachBelow() const { return isBoss ? Size().y * 1.4f + kFrame : Size().y / 2 + kFrame; }
    void OnReuse() override {
        fill = 1.0f;
        isBoss = false;
        timerFill = -1;
    }

private:
    static constexpr float kFrame = 0.06f;  // a few canvas pixels of frame
};

}  // namespace ew
