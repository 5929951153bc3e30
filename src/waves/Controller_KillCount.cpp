#include "waves/Controller_KillCount.h"

#include "platform/Game.h"

namespace ew {

Controller_KillCount* Controller_KillCount::Instance() { return InstanceOf<Controller_KillCount>(); }

}  // namespace ew
