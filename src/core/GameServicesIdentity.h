#pragma once
#include <string>

#include "platform/Game.h"

namespace ew {

// Who the player is on the game-services account, as the sign-in left it.
// Lower layers read it; the sign-in component owns and fills it.
struct GameServicesIdentity {
    bool isConnected = false;
    // Whether sign-in has succeeded, failed or timed out; the intro waits for
    // it. Settled from the start when there is no sign-in at all.
    bool isSettled = true;
    std::string playerId;
    std::string alias;
};

// Where achievements and scores go: the signed-in account's boards, or this
// machine's own while the player is not connected (the gateway still treats
// that player as signed out).
inline GameServices& BoardServices(Game& game) {
    return game.Singleton<GameServicesIdentity>().isConnected ? game.gameServices() : game.localGameServices();
}

}  // namespace ew
