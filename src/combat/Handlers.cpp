/*
 * Resolves the berserker and hero handlers' Instance accessors through the shared InstanceOf
 * lookup.
 */
#include "combat/BerserkerHandler.h"
#include "combat/HeroHandler.h"
#include "platform/Game.h"

namespace ew {

BerserkerHandler* BerserkerHandler::Instance() { return InstanceOf<BerserkerHandler>(); }
HeroHandler* HeroHandler::Instance() { return InstanceOf<HeroHandler>(); }

}  // namespace ew
