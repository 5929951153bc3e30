/*
 * Keeps a number on the battle screen in step with the game. Awake subscribes to the events, and
 * the two OnNotify overloads turn each one into a new text, visibility or colour. The number comes
 * from the subclass's Count(), read afresh at every SyncUI.
 */
#include "ui/CounterDisplay.h"

#include "core/NumberFormat.h"
#include "core/ObserverLocator.h"
#include "platform/Animator.h"
#include "platform/Trace.h"
#include "story/Mng_Episode.h"

namespace ew {

void CounterDisplay::Awake() {
    auto& loc = ObserverLocator::Instance();
    // The class has two IObserver bases, so the cast names the one this monitor talks to.
    loc.ObserverMonitorGeneral().RegisterAsObserver(
        static_cast<IObserver<>*>(this), {ObservableState::ScnPGStarted, _changeState, ObservableState::GameModeChange});
    loc.WallPaperMonitor().RegisterAsObserver(this);
    if (!_go_UI) return;
    _anim = _go_UI->GetComponent<Animator>();
    if (!_anim) {
        _anim = &_go_UI->AddComponent<Animator>();
        _anim->AddState({"Idle", 0, true, "", {}});
        _anim->AddState({"Zoom", 0.25f, false, "Idle", {}});
        _anim->AddTransition("Zoom", "Zoom");
    }
}

void CounterDisplay::SyncUI(bool callbackAnimNeeded) {
    if (!_myText) return;
    _myText->SetText(NumberFormat::Format("{0:N0}", {Count()}));
    // A hidden counter (during an episode) only takes the new number.
    if (callbackAnimNeeded && _go_UI && _go_UI->ActiveInHierarchy()) {
        // Counted before the animator check, so Zooms() also grows when there is no animator to
        // play the zoom.
        ++_zooms;
        if (_anim) _anim->SetTrigger("Zoom");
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
    if (state == ObservableState::ScnPGStarted) {
        // The first fill at the scene's start is not a gain, so it comes without the zoom.
        SyncUI(false);
    } else if (state == _changeState) {
        SyncUI(true);
    } else if (state == ObservableState::GameModeChange) {
        // Without an episode manager the counter keeps the visibility it has.
        if (auto* epi = Mng_Episode::Instance()) ShowUI(epi->IsCombatMode());
    } else {
        Trace::Warning("something wrong");
    }
}

void CounterDisplay::OnNotify(WallpaperType w, ObservableState) { ChangeTextColor(w); }

}  // namespace ew
