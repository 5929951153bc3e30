#pragma once
#include <vector>

#include "platform/Game.h"

namespace ew {

// The HUD's bottom bar: one button per floating menu, the upgrade menu's
// first, and the developer menu's (developer builds) at the right end.
struct HudMenuBar {
    GameObject* devSettingMenu = nullptr;
    // Every button of the bar, shown only in combat mode.
    std::vector<GameObject*> buttons;

    static HudMenuBar Build(GameObject& hud);
};

}  // namespace ew
