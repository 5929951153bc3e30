#pragma once
#include <cstddef>
#include <initializer_list>
#include <span>

#include "core/IObserver_Tut.h"
#include "core/ObserverList.h"
#include "data/Enums.h"

namespace ew {

// Broadcasts reached tutorial goals. Only BeLevelTwo is ever broadcast, so it is
// the only goal that can be listened for.
class ObserverMonitorTut {
public:
    // A goal other than BeLevelTwo logs a warning and ends the call.
    void RegisterAsObserver(IObserver_Tut* observer, std::initializer_list<Tut_Goal> tutsToObserve) {
        RegisterAsObserver(observer, std::span<const Tut_Goal>(tutsToObserve.begin(), tutsToObserve.size()));
    }
    void RegisterAsObserver(IObserver_Tut* observer, std::span<const Tut_Goal> tutsToObserve);

    void NotifyObserver(Tut_Goal tutAchieved);

    std::size_t ObserverCount() const { return _observers_BeLevelTwo.Count(); }

private:
    ObserverList _observers_BeLevelTwo;
};

}  // namespace ew
