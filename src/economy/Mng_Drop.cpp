#include "economy/Mng_Drop.h"

#include "platform/Game.h"

namespace ew {

Mng_Drop* Mng_Drop::Instance() { return InstanceOf<Mng_Drop>(); }
void Mng_Drop::OnEnemyDie(EachEnemyControl&) { ++_deaths; }

}  // namespace ew
