#pragma once
#include "platform/Game.h"

namespace ew {

class HealthBarView;

// Hands out health bars. Normal monsters get a small bar over their head when
// first hurt; the boss bar (and the boss clock) arrive with boss fights.
class Controller_Healthbar : public Component {
public:
    static Controller_Healthbar* Instance();
    HealthBarView& LoadNormalHealthBar(GameObject& follow, Vec2 worldPos);
    HealthBarView& LoadBossHealthBar(GameObject& follow, Vec2 worldPos);
    void Unload(HealthBarView& bar);
};

}  // namespace ew
