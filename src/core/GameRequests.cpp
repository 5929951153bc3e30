/*
 * Both accessors lead to one GameRequests per game, kept by the Game.
 */
#include "core/GameRequests.h"

#include "platform/Game.h"

namespace ew {

GameRequests& GameRequests::Instance() { return Of(Game::Current()); }
GameRequests& GameRequests::Of(Game& game) { return game.Singleton<GameRequests>(); }

}  // namespace ew
