#include "ui/PlaygroundMenus.h"

#include "ui/Controller_FloatMenu.h"
#include "ui/FMenu_AdvancedSetting.h"
#include "ui/FMenu_Credit.h"
#include "ui/FMenu_Dev.h"
#include "ui/FMenu_Dungeon.h"
#include "ui/FMenu_Setting.h"
#include "ui/FMenu_StoreJewel.h"
#include "ui/FMenu_Upgrade.h"

namespace ew {

PlaygroundMenus PlaygroundMenus::Build(GameObject& hud) {
    Game& game = hud.game();
    PlaygroundMenus menus;
    menus.controller = &game.CreateObject("Controller_FloatMenu").AddComponent<Controller_FloatMenu>();
    game.Instantiate(FMenu_Upgrade::MakePrefab(), &hud);
    game.Instantiate(FMenu_Setting::MakePrefab(), &hud);
    game.Instantiate(FMenu_AdvancedSetting::MakePrefab(), &hud);
    game.Instantiate(FMenu_Credit::MakePrefab(), &hud);
    game.Instantiate(FMenu_Dev::MakePrefab(), &hud);
    game.Instantiate(FMenu_Dungeon::MakePrefab(), &hud);
    game.Instantiate(FMenu_StoreJewel::MakePrefab(), &hud);
    return menus;
}

}  // namespace ew
