#include "core/ObserverLocator.h"

#include "platform/Game.h"

namespace ew {

// Per Game rather than process-wide, so every test starts with empty lists.
ObserverLocator& ObserverLocator::Instance() { return Game::Current().Singleton<ObserverLocator>(); }

}  // namespace ew
