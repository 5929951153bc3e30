/*
 * Resolves the abstract health bar pool's accessor through InstanceOf.
 */
#include "combat/HealthBarPool.h"

namespace ew {

HealthBarPool* HealthBarPool::Instance() { return InstanceOf<HealthBarPool>(); }

}  // namespace ew
