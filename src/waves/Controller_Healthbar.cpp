#include "waves/Controller_Healthbar.h"

#include "waves/HealthBarView.h"

namespace ew {

Controller_Healthbar* Controller_Healthbar::Instance() { return InstanceOf<Controller_Healthbar>(); }

namespace {
HealthBarView& MakeBar(GameObject& follow, Vec2 pos, bool boss) {
    // A child of the unit, so the bar travels with it and goes with it.
    auto& obj = follow.game().CreateObject("HealthBar", &follow);
    obj.SetWorldPosition(pos);
    obj.transform().scale = {1, 1};
    auto& bar = obj.AddComponent<HealthBarView>();
    bar.isBoss = boss;
    return bar;
}
}  // namespace

HealthBarView& Controller_Healthbar::LoadNormalHealthBar(GameObject& follow, Vec2 pos) { return MakeBar(follow, pos, false); }
HealthBarView& Controller_Healthbar::LoadBossHealthBar(GameObject& follow, Vec2 pos) { return MakeBar(follow, pos, true); }
void Controller_Healthbar::Unload(HealthBarView& bar) { game().Destroy(bar.gameObject()); }

}  // namespace ew
