#pragma once
#include "platform/Math.h"
#include "platform/Object.h"

namespace ew {

// The dragon's own hit points, which only the arena can take. Outside the
// arena nothing fires at the dragon, so a hit is only noted.
class PlayerHealth : public Component {
public:
    static PlayerHealth* Instance();
    void OnHit(GameObject& breath, Vec2 centerOfCol, Vec2 posDmgText);
    int HitsTaken() const { return _hitsTaken; }

private:
    int _hitsTaken = 0;
};

}  // namespace ew
