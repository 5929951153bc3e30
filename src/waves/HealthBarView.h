#pragma once
#include "platform/Object.h"

namespace ew {

// A health bar over a unit, in world space; the renderer draws it.
class HealthBarView : public Component {
public:
    float fill = 1.0f;
    bool isBoss = false;
    void SetFill(float f) { fill = f < 0 ? 0 : (f > 1 ? 1 : f); }
};

}  // namespace ew
