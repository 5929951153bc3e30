#include "combat/Pet.h"

#include "platform/Game.h"

namespace ew {

Pet* Pet::Instance() { return InstanceOf<Pet>(); }

}  // namespace ew
