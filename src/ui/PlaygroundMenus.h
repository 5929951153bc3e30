#pragma once
#include "platform/Game.h"

namespace ew {

class Controller_FloatMenu;

// The floating menus of the battle screen and their controller, built on the
// HUD: the upgrade menu, the settings with their phone-only page, the credits,
// the developer menu, the catalogue's pages with their card, the pet store, and the arena's menu
// with its record list and upgrade page. Every menu starts hidden.
struct PlaygroundMenus {
    Controller_FloatMenu* controller = nullptr;

    static PlaygroundMenus Build(GameObject& hud);
};

}  // namespace ew
