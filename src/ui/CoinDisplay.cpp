#include "ui/CoinDisplay.h"

#include "core/NumberFormat.h"
#include "core/ObserverLocator.h"
#include "economy/UserProperty.h"
#include "platform/Animator.h"
#include "platform/Trace.h"
#include "story/Mng_Episode.h"

namespace ew {

CoinDisplay* CoinDisplay::Instance() { return InstanceOf<CoinDisplay>(); }
JewelDisplay* JewelDisplay::Instance() { return InstanceOf<JewelDisplay>(); }

void CounterDisplay::Awake() {
    const ObservableState change =
        _kind == Kind::Coin ? ObservableState::NumCoinChange : ObservableState::NumJewelChange;
    auto& loc = ObserverLocator::Instance();
    loc.ObserverMonitorGeneral().RegisterAsObserver(this, {ObservableState::ScnPGStarted, change,
                                                           ObservableState::GameModeChange});
    loc.WallPaperMonitor().RegisterAsObserver(this);
    if (_go_UI && !_go_UI->GetComponent<Animator>()) {
        auto& anim = _go_UI->AddComponent<Animator>();
        anim.AddState({"Idle", 0, true, "", {}});
        anim.AddState({"Zoom", 0.25f, false, "Idle", {}});
        anim.AddTransition("Zoom", "Zoom");
    }
}

void CounterDisplay::SyncUI(bool callbackAnimNeeded) {
    auto* up = UserProperty::Instance();
    if (!up || !_myText) return;
    const std::int64_t n = _kind == Kind::Coin ? up->NumCoin() : up->NumJewel();
    _myText->SetText(NumberFormat::Format("{0:N0}", {n}));
    if (callbackAnimNeeded && _go_UI && _go_UI->ActiveInHierarchy()) {
        ++_zooms;
        if (auto* a = _go_UI->GetComponent<Animator>()) a->SetTrigger("Zoom");
    }
}

void CounterDisplay::ShowUI(bool show) {
    if (_go_UI) _go_UI->SetActive(show);
}

void CounterDisplay::ChangeTextColor(WallpaperType w) {
    if (!_myText) return;
    const bool dark = w == WallpaperType::Volcano || w == WallpaperType::Temple;
    _myText->color = dark ? Color::White() : Color::Black();
}

void CounterDisplay::OnNotify(ObservableState state) {
    switch (state) {
        case ObservableState::ScnPGStarted: SyncUI(false); break;
        case ObservableState::NumCoinChange:
        case ObservableState::NumJewelChange: SyncUI(true); break;
        case ObservableState::GameModeChange:
            if (auto* epi = Mng_Episode::Instance()) ShowUI(epi->IsCombatMode());
            break;
        default: Trace::Warning("something wrong"); break;
    }
}

void CounterDisplay::OnNotify(WallpaperType w, ObservableState) { ChangeTextColor(w); }

}  // namespace ew
