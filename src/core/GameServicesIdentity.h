#pragma once
#include <string>

namespace ew {

// Who the player is on the game-services platform. Sign-in is not in the game
// yet: it settles as "not connected", with an empty id and alias.
struct GameServicesIdentity {
    bool isConnected = false;
    // Whether sign-in has succeeded, failed or timed out; the intro waits for it.
    bool isSettled = true;
    std::string playerId;
    std::string alias;
};

}  // namespace ew
