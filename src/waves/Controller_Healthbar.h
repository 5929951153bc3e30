#pragma once
#include "combat/HealthBarPool.h"
#include "core/IObserver.h"
#include "platform/Game.h"

namespace ew {

class Container_SaveData;
class HealthBarView;
class Timer;
struct BossSetting;

// Hands out the health bars: a small one over a normal monster when first
// hurt, and the boss bar with the boss clock. At most one is shown.
class Controller_Healthbar : public HealthBarPool, public IObserver<Container_SaveData> {
public:
    static Controller_Healthbar* Instance();
    void Awake() override;
    void Update() override;

    HealthBarView& LoadNormalHealthBar(GameObject& follow, Vec2 worldPos) override;
    HealthBarView& LoadWithTimer(const BossSetting& bossSetting, GameObject& follow, Vec2 worldPos);
    bool IsHealthBarLoaded() const;
    void Unload(HealthBarView& bar) override;
    Timer& MyTimer() { return *_myTimer; }

    void OnNotify(Container_SaveData& record, ObservableState state) override;

private:
    HealthBarView& MakeBar(GameObject& follow, Vec2 pos, bool boss);
    Ref<HealthBarView> _curLoadedBar;
    Timer* _myTimer = nullptr;
};

}  // namespace ew
