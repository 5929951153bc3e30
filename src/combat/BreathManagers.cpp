/*
 * Defines the two managers' Instance() accessors, each of which looks up its own class through
 * InstanceOf.
 */
#include "combat/Mng_EnemyBreath.h"
#include "combat/Mng_PlayerBreath.h"
#include "platform/Game.h"

namespace ew {

Mng_PlayerBreath* Mng_PlayerBreath::Instance() { return InstanceOf<Mng_PlayerBreath>(); }
Mng_EnemyBreath* Mng_EnemyBreath::Instance() { return InstanceOf<Mng_EnemyBreath>(); }

}  // namespace ew
