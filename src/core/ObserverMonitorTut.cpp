/*
 * Keeps one list of tutorial observers and calls them when the single supported goal is reported;
 * a null observer or any other goal only logs a warning.
 */
#include "core/ObserverMonitorTut.h"

#include "platform/Trace.h"

namespace ew {

void ObserverMonitorTut::RegisterAsObserver(IObserver_Tut* observer, std::span<const Tut_Goal> tutsToObserve) {
    if (observer == nullptr) {
        Trace::Warning("something wrong");
        return;
    }
    for (Tut_Goal goal : tutsToObserve) {
        if (goal != Tut_Goal::BeLevelTwo) {
            Trace::Warning("something wrong");
            // Goals before the refused one stay registered, so {BeLevelTwo, other, BeLevelTwo}
            // appends the observer once.
            return;
        }
        _observers_BeLevelTwo.Append(*observer);
    }
}

void ObserverMonitorTut::NotifyObserver(Tut_Goal tutAchieved) {
    if (tutAchieved != Tut_Goal::BeLevelTwo) {
        Trace::Warning("something wrong");
        return;
    }
    _observers_BeLevelTwo.NotifyEach<IObserver_Tut>([](IObserver_Tut& o) { o.OnNotify(Tut_Goal::BeLevelTwo); });
}

}  // namespace ew
