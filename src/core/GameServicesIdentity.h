#pragma once
#include <string>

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

}  // namespace ew
