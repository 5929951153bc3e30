/*
 * Switches automatic item use on and off and turns it off once no booster can go on. The on/off
 * state lives in the item manager; a press only changes it there, and the notification that comes
 * back recolours the ring and starts the cycle. The cycle uses no item itself: it wakes at a fixed
 * interval, checks three boosters and clears the state when none can continue.
 */
#include "ui/AutoUse.h"

#include "core/ObserverLocator.h"
#include "economy/Mng_Item.h"
#include "platform/Trace.h"
#include "platform/UI.h"
#include "ui/Btn_Galaxy.h"
#include "ui/QuickBtn.h"
#include "platform/UIBuild.h"

namespace ew {

namespace {
constexpr float kSide = RoundButtonLook::kSide;
constexpr Color kRingOff = RoundButtonLook::kRingOff;
constexpr Color kRingOn = RoundButtonLook::kRingOn;
}  // namespace

Prefab AutoUse::MakePrefab() {
    return {"Btn_AutoUse", [](GameObject& root) {
                const auto parts = RoundButtonLook::Build(root, kRingOff, BtnName::Unknown);
                UIImage& ring = *parts.disc;
                Btn_Galaxy& btn = *parts.btn;
                auto& back = uibuild::Image(root, "ImgBack", {70, 110, 200, 255}, {0.5f, 0.5f}, {kSide - 12, kSide - 12});
                back.cornerRadius = (kSide - 12) / 2;
                auto& caption = uibuild::Text(root, "Caption", "자동\n사용", 22, {0.5f, 0.5f}, {kSide, kSide}, Color::White());
                caption.outline = true;
                auto& autoUse = root.AddComponent<AutoUse>(&btn, &ring);
                btn.AddListener([&autoUse] { autoUse.OnPressed_Btn(); });
            }};
}

bool AutoUse::IsUnderEffect() {
    auto* stock = Mng_Item::Instance();
    // Without an item manager this counts as off, so the ring stays plain and no cycle starts.
    return stock && stock->IsAutoUseOn();
}

void AutoUse::Awake() {
    ObserverLocator::Instance().ObserverMonitorGeneral().RegisterAsObserver(this, {ObservableState::ItemAutoUse});
    RefreshLook();
}

// Hidden during an episode the cycle stopped with the button; it picks up again.
void AutoUse::OnEnable() {
    RefreshLook();
    // The handle keeps it to one cycle at a time, since both this method and OnNotify may start
    // it.
    if (IsUnderEffect() && !_routine_cycle) _routine_cycle = StartRoutine(Cycle());
}

// Every quick button hears the change and presses itself if it can.
void AutoUse::OnPressed_Btn() {
    if (auto* stock = Mng_Item::Instance()) stock->SetAutoUseOn(!stock->IsAutoUseOn());
}

void AutoUse::OnNotify(ObservableState state) {
    if (state != ObservableState::ItemAutoUse) {
        Trace::Warning("something wrong");
        return;
    }
    RefreshLook();
    // Switching off starts nothing and stops nothing here; a running cycle sees the change by
    // itself after its wait. Switched off and on again within one wait, the same cycle simply
    // carries on.
    if (IsUnderEffect() && !_routine_cycle) _routine_cycle = StartRoutine(Cycle());
}

void AutoUse::RefreshLook() {
    if (_img_outLine) _img_outLine->color = IsUnderEffect() ? kRingOn : kRingOff;
}

Routine AutoUse::Cycle() {
    while (IsUnderEffect()) {
        co_await WaitSeconds(CYCLE_SECONDS);
        auto* stock = Mng_Item::Instance();
        // The manager and the state are read afresh because either may have changed during the
        // wait.
        if (!stock || !stock->IsAutoUseOn()) break;
        bool anyGoesOn = false;
        // One booster is enough: if two cannot continue and Berserker can, automatic use stays on.
        // An item the manager does not have counts as unable.
        for (ItemName n : {ItemName::Bster_AutoAttack, ItemName::Bster_2_Coin, ItemName::Berserker})
            if (const Item* item = stock->GetItem(n); item && item->IsAutoUseContinuable()) anyGoesOn = true;
        if (!anyGoesOn) {
            Trace::Msg("automatic item use switches itself off: no potion can go on");
            stock->SetAutoUseOn(false);
        }
    }
}

}  // namespace ew
