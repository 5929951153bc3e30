/*
 * Routes payload-free events to the observers registered for their state. Registration and
 * notification both turn a state into an ObserverList through the same lookups, so a state without
 * a case there can be neither observed nor announced here. Some states also have a late list,
 * which is walked after the normal one.
 */
#include "core/ObserverMonitor.h"

namespace ew {

void ObserverMonitor<void>::RegisterAsObserver(IObserver<>* observer, std::span<const ObservableState> states) {
    if (observer == nullptr) {
        Trace::Warning("something wrong");
        return;
    }
    // Stops at the first state without a list, but keeps the registrations already made:
    // {NumCoinChange, SaveRequest, NumJewelChange} registers for NumCoinChange alone.
    for (ObservableState state : states) {
        ObserverList* list = ListOf(state);
        if (list == nullptr) {
            Trace::Warning("something wrong");
            return;
        }
        list->Append(*observer);
    }
}

void ObserverMonitor<void>::RegisterAsLateObserver(IObserver<>* observer, std::span<const ObservableState> states) {
    if (observer == nullptr) {
        Trace::Warning("something wrong");
        return;
    }
    for (ObservableState state : states) {
        // Few states have a late list, so one that is valid for normal registration, such as
        // NumJewelChange, can still end here with a warning.
        ObserverList* list = LateListOf(state);
        if (list == nullptr) {
            Trace::Warning("something wrong");
            return;
        }
        list->Append(*observer);
    }
}

void ObserverMonitor<void>::NotifyObserver(ObservableState state) {
    ObserverList* list = ListOf(state);
    if (list == nullptr) {
        Trace::Warning("something wrong");
        return;
    }
    // This pass finishes before the late one starts, so late observers see what the normal ones
    // have changed. An exception from an observer skips the rest of both.
    list->NotifyEach<IObserver<>>([state](IObserver<>& o) { o.OnNotify(state); });
    // Having no late list is normal, hence no warning.
    if (ObserverList* late = LateListOf(state))
        late->NotifyEach<IObserver<>>([state](IObserver<>& o) { o.OnNotify(state); });
}

// Yields 0 both for an empty list and for a state without one, and logs nothing.
std::size_t ObserverMonitor<void>::ObserverCount(ObservableState state) const {
    const ObserverList* list = ListOf(state);
    return list ? list->Count() : 0;
}

std::size_t ObserverMonitor<void>::LateObserverCount(ObservableState state) const {
    const ObserverList* list = LateListOf(state);
    return list ? list->Count() : 0;
}

ObserverList* ObserverMonitor<void>::ListOf(ObservableState state) {
    switch (state) {
        case ObservableState::ScnPGStarted: return &_observers_ScnPGStart;
        case ObservableState::NumCoinChange: return &_observers_NumCoinChange;
        case ObservableState::NumJewelChange: return &_observers_NumJewelChange;
        case ObservableState::NumSoulPieceChange: return &_observers_NumSoulPieceChange;
        case ObservableState::WaveCountChange: return &_observers_WaveCountChange;
        case ObservableState::GameModeChange: return &_observers_GameModeChange;
        case ObservableState::DungeonChange: return &_observers_DungeonChange;
        case ObservableState::RedDragonOwned: return &_observers_RedDragonOwned;
        case ObservableState::BossTrialChange: return &_observers_BossTrialChange;
        case ObservableState::BtnEscapeClicked: return &_observers_BtnEscapeClicked;
        case ObservableState::ItemAutoUse: return &_observers_ItemAutoUse;
        case ObservableState::PlayerSkinChange: return &_observers_PlayerSkinChange;
        case ObservableState::PlayerPetSkinChange: return &_observers_PetSkinChange;
        case ObservableState::PvpSkinChange: return &_observers_PvpEnemyChange;
        case ObservableState::PlayerStatChange: return &_observers_PlayerStatChange;
        case ObservableState::NumPvpCoinChange: return &_observers_NumPvpCoinChange;
        default: return nullptr;  // carried by a one-list monitor, or no state at all
    }
}

// A state added here needs a case in ListOf too, because NotifyObserver returns before the late
// pass when the normal list is missing.
ObserverList* ObserverMonitor<void>::LateListOf(ObservableState state) {
    switch (state) {
        case ObservableState::ScnPGStarted: return &_lateObservers_ScnPGStart;
        case ObservableState::NumCoinChange: return &_lateObservers_NumCoinChange;
        case ObservableState::BtnEscapeClicked: return &_lateObservers_BtnEscapeClicked;
        default: return nullptr;
    }
}

}  // namespace ew
