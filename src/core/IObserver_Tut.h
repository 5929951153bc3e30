#pragma once
#include "core/ObserverBase.h"
#include "data/Enums.h"

namespace ew {

// Listens for tutorial goals being reached (only BeLevelTwo is broadcast).
class IObserver_Tut : public ObserverBase {
public:
    virtual ~IObserver_Tut() = default;
    virtual void OnNotify(Tut_Goal tutAchieved) = 0;
};

}  // namespace ew
