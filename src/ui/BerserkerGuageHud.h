#pragma once
#include "platform/Game.h"

namespace ew {

class UIText;

// The rage gauge on the battle screen: a bar that fills with hits and the
// "points/pool" text over it.
struct BerserkerGuageHud {
    static Prefab MakePrefab();
    // The gauge's text, for the locator.
    static UIText* TextOf(GameObject& gauge);
};

}  // namespace ew
