/*
 * Looks up the arena opponent's component; callers such as the skins check for null.
 */
#include "combat/PvpOpponent.h"

#include "platform/Game.h"

namespace ew {

PvpOpponent* PvpOpponent::Instance() { return InstanceOf<PvpOpponent>(); }

}  // namespace ew
