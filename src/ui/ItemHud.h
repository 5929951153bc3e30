#pragma once
#include "platform/Game.h"

namespace ew {

class FMenu_Item;

// The item menu and the items' quick buttons on the battle screen, laid out as
// a scene editor would, under the HUD canvas. The menu comes back for whoever
// opens it.
FMenu_Item* BuildItemHud(Game& game, GameObject& hud);

}  // namespace ew
