#pragma once
#include "platform/Game.h"

namespace ew {

class HealthBarView;

// The health bars as a hurt enemy asks for them: a small bar over a normal
// monster when it is first hurt, given back when it goes. The waves' bar
// controller, which also owns the boss bar and its clock, is the one pool.
class HealthBarPool : public Component {
public:
    static HealthBarPool* Instance();
    virtual HealthBarView& LoadNormalHealthBar(GameObject& follow, Vec2 worldPos) = 0;
    virtual void Unload(HealthBarView& bar) = 0;
};

}  // namespace ew
