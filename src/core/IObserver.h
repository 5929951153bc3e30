#pragma once
// Observer interfaces of the event bus. IObserver<> listens to the general
// monitor (events without payload); IObserver<T> listens to a one-list monitor
// whose events carry a T. Class payloads such as the save record are passed by
// reference, because their observers fill them in place.
#include <type_traits>

#include "core/ObservableState.h"
#include "core/ObserverBase.h"

namespace ew {

template <typename T = void>
class IObserver;

template <>
class IObserver<void> : public ObserverBase {
public:
    virtual ~IObserver() = default;
    virtual void OnNotify(ObservableState state) = 0;
};

template <typename T>
class IObserver : public ObserverBase {
public:
    // std::is_class works on incomplete types, so a forward-declared record is
    // enough to listen for it.
    using Param = std::conditional_t<std::is_class_v<T> || std::is_union_v<T>, T&, T>;

    virtual ~IObserver() = default;
    // The state tells apart several monitors of the same payload type; it is
    // not filtered by the monitor, so receivers check it themselves.
    virtual void OnNotify(Param t, ObservableState state) = 0;
};

}  // namespace ew
