#pragma once
#include "ui/A_FloatMenu.h"

namespace ew {

// The phone's own settings: turning the picture over and moving the game to
// a new phone. Its buttons are the settings menu's.
class FMenu_AdvancedSetting : public A_FloatMenu {
public:
    static Prefab MakePrefab();
    FMenu_AdvancedSetting() { theBtmMenuType = FloatMenuType::Advanced_Setting; }
    void RefreshAllMenus() override {}
};

}  // namespace ew
