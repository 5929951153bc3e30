#pragma once
#include "platform/Math.h"
#include "platform/Object.h"

namespace ew {

// Fires the arena opponent's breaths. For now it only keeps the point they aim
// at, which the player's skin hands it.
class Mng_EnemyBreath : public Component {
public:
    static Mng_EnemyBreath* Instance();
    void SetTargetPoint(Vec2 p) { _targetPoint = p; }
    Vec2 TargetPoint() const { return _targetPoint; }

private:
    Vec2 _targetPoint{-6, -1.5f};
};

}  // namespace ew
