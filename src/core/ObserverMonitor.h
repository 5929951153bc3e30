#pragma once
// Monitors of the event bus. ObserverMonitor<> is the general monitor: one list
// per payload-free event kind, plus late lists for the few kinds where someone
// must act only after everybody else. ObserverMonitor<T> is a single list whose
// events carry a T.
//
// Observers are called synchronously in registration order. Calls may nest (an
// observer may notify again from OnNotify), observers may register during a
// notification (and are then called in the same pass), and an observer that is
// destroyed leaves its lists by itself.
#include <cstddef>
#include <initializer_list>
#include <span>

#include "core/IObserver.h"
#include "core/ObservableState.h"
#include "core/ObserverList.h"
#include "platform/Trace.h"

namespace ew {

template <typename T = void>
class ObserverMonitor;

template <>
class ObserverMonitor<void> {
public:
    // Appends the observer to each state's list, in order. A state this monitor
    // does not carry logs a warning and ends the call: the states after it are
    // not registered. Registering twice means being called twice.
    void RegisterAsObserver(IObserver<>* observer, std::initializer_list<ObservableState> states) {
        RegisterAsObserver(observer, std::span<const ObservableState>(states.begin(), states.size()));
    }
    void RegisterAsObserver(IObserver<>* observer, std::span<const ObservableState> states);

    // The same for the late lists, which only ScnPGStarted, NumCoinChange and
    // BtnEscapeClicked have.
    void RegisterAsLateObserver(IObserver<>* observer, std::initializer_list<ObservableState> states) {
        RegisterAsLateObserver(observer, std::span<const ObservableState>(states.begin(), states.size()));
    }
    void RegisterAsLateObserver(IObserver<>* observer, std::span<const ObservableState> states);

    // Calls the state's ordinary observers, then its late ones.
    void NotifyObserver(ObservableState state);

    // Live entries (duplicates included); 0 for a state without a list.
    std::size_t ObserverCount(ObservableState state) const;
    std::size_t LateObserverCount(ObservableState state) const;

private:
    ObserverList* ListOf(ObservableState state);
    ObserverList* LateListOf(ObservableState state);
    const ObserverList* ListOf(ObservableState state) const {
        return const_cast<ObserverMonitor*>(this)->ListOf(state);
    }
    const ObserverList* LateListOf(ObservableState state) const {
        return const_cast<ObserverMonitor*>(this)->LateListOf(state);
    }

    ObserverList _observers_ScnPGStart;
    ObserverList _observers_NumCoinChange;
    ObserverList _observers_NumJewelChange;
    ObserverList _observers_NumSoulPieceChange;
    ObserverList _observers_WaveCountChange;
    ObserverList _observers_GameModeChange;
    ObserverList _observers_DungeonChange;
    ObserverList _observers_RedDragonOwned;
    ObserverList _observers_BossTrialChange;
    ObserverList _observers_BtnEscapeClicked;
    ObserverList _observers_ItemAutoUse;
    ObserverList _observers_PlayerSkinChange;
    ObserverList _observers_PetSkinChange;
    ObserverList _observers_PvpEnemyChange;
    ObserverList _observers_PlayerStatChange;
    ObserverList _observers_NumPvpCoinChange;

    ObserverList _lateObservers_ScnPGStart;
    ObserverList _lateObservers_NumCoinChange;
    ObserverList _lateObservers_BtnEscapeClicked;
};

// T may be an incomplete class: the monitor only passes references to it.
template <typename T>
class ObserverMonitor {
public:
    using Param = typename IObserver<T>::Param;

    void RegisterAsObserver(IObserver<T>* observer) {
        if (observer == nullptr) {
            Trace::Warning("something wrong");
            return;
        }
        _observers.Append(*observer);
    }

    // Every observer gets (t, state), whatever state it listens for: the state
    // is the receivers' to check.
    void NotifyObserver(Param t, ObservableState state) {
        _observers.NotifyEach<IObserver<T>>([&](IObserver<T>& o) { o.OnNotify(t, state); });
    }

    std::size_t ObserverCount() const { return _observers.Count(); }

private:
    ObserverList _observers;
};

}  // namespace ew
