#pragma once
#include "platform/Math.h"
#include "platform/Object.h"

namespace ew {

// Fires the player's breaths. For now it only keeps the point its breaths aim
// at, which the current enemy's skin hands it.
class Mng_PlayerBreath : public Component {
public:
    static Mng_PlayerBreath* Instance();
    void SetTargetPoint(Vec2 p) { _targetPoint = p; }
    Vec2 TargetPoint() const { return _targetPoint; }

private:
    Vec2 _targetPoint{6, -1.5f};
};

}  // namespace ew
