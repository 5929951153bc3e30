/*
 * Puts a health bar on a unit, keeps track of the one being shown, and ties the boss timer to it.
 * Both Load methods go through MakeBar, which unloads the current bar before it reuses or creates
 * another. For a boss bar the timer is loaded as well, Update copies its fill to the bar, and
 * Unload releases both.
 */
#include "waves/Controller_Healthbar.h"

#include "core/ObserverLocator.h"
#include "platform/HealthBarView.h"
#include "platform/Trace.h"
#include "savedata/Container_SaveData.h"
#include "waves/BossSetting.h"
#include "waves/Timer.h"

namespace ew {

Controller_Healthbar* Controller_Healthbar::Instance() { return InstanceOf<Controller_Healthbar>(); }

void Controller_Healthbar::Awake() {
    // The other methods use the timer unchecked, so this must have run before them.
    _myTimer = &gameObject().AddComponent<Timer>();
    ObserverLocator::Instance().Save_Load_RequestMonitor().RegisterAsObserver(this);
}

// The boss bar's clock follows the timer.
void Controller_Healthbar::Update() {
    if (auto* bar = _curLoadedBar.Get(); bar && bar->isBoss) bar->timerFill = _myTimer->BarFill();
}

namespace {
// Given-back bars are recycled, normal and boss bars apart (their names differ).
constexpr char kBarKinds[2] = {};
// The key is the element's address, not its content; two elements of one array have distinct
// addresses.
const void* BarKind(bool boss) { return &kBarKinds[boss ? 1 : 0]; }
}  // namespace

HealthBarView& Controller_Healthbar::MakeBar(GameObject& follow, Vec2 pos, bool boss) {
    if (auto* shown = _curLoadedBar.Get()) Unload(*shown);
    // A child of the unit, so the bar travels with it and goes with it.
    Game& game = follow.game();
    GameObject* kept = game.Reuse(BarKind(boss), &follow);
    HealthBarView* reused = kept ? kept->GetComponent<HealthBarView>() : nullptr;
    if (kept && !reused) game.Destroy(*kept);
    GameObject& obj = reused ? *kept : game.CreateObject(boss ? "BossHealthBar" : "HealthBar", &follow);
    // A reused bar still carries its old transform, so it is reset before the position is set; the
    // other way round would lose the position.
    obj.transform() = Transform{};
    obj.SetWorldPosition(pos);
    auto& bar = reused ? *reused : obj.AddComponent<HealthBarView>();
    // Unload picks the recycling kind from this flag, so it must not change while the bar is in
    // use.
    bar.isBoss = boss;
    _curLoadedBar = Ref<HealthBarView>(&bar);
    return bar;
}

HealthBarView& Controller_Healthbar::LoadNormalHealthBar(GameObject& follow, Vec2 pos) { return MakeBar(follow, pos, false); }

HealthBarView& Controller_Healthbar::LoadWithTimer(const BossSetting& setting, GameObject& follow, Vec2 pos) {
    HealthBarView& bar = MakeBar(follow, pos, true);
    // This must follow MakeBar, which unloads the timer when it replaces a boss bar.
    _myTimer->Load(setting.timeLeft);
    bar.timerFill = _myTimer->BarFill();
    return bar;
}

bool Controller_Healthbar::IsHealthBarLoaded() const { return _curLoadedBar.Get() != nullptr; }

void Controller_Healthbar::Unload(HealthBarView& bar) {
    if (bar.isBoss) _myTimer->Unload();
    if (_curLoadedBar.Get() == &bar) _curLoadedBar.Reset();
    // The caller must not use the bar after this, as the next MakeBar may hand it to another unit.
    game().Recycle(bar.gameObject(), BarKind(bar.isBoss));
}

void Controller_Healthbar::OnNotify(Container_SaveData& record, ObservableState state) {
    if (state != ObservableState::SaveRequest) {
        Trace::Warning("something wrong");
        return;
    }
    // Read from the timer rather than the bar, so it is written even when no bar is loaded.
    record.timeLeft_Boss = _myTimer->CurTimeLeft;
}

}  // namespace ew
