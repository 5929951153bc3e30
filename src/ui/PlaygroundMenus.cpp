/*
 * Creates the controller of the floating menus and then the menus from their prefabs, with the HUD
 * as parent. Only the controller goes back to the caller; no menu is kept here apart from the pet
 * store, which is handed to the character card. The order of the calls matters, because it becomes
 * the sibling order and later siblings draw over earlier ones.
 */
#include "ui/PlaygroundMenus.h"

#include "ui/CharacterCard.h"
#include "ui/Controller_FloatMenu.h"
#include "ui/FMenu_Catalogue.h"
#include "ui/FMenu_AdvancedSetting.h"
#include "ui/FMenu_Achivement.h"
#include "ui/FMenu_Credit.h"
#include "ui/FMenu_Dev.h"
#include "ui/FMenu_Dungeon.h"
#include "ui/FMenu_Pvp.h"
#include "ui/FMenu_Rank.h"
#include "ui/LeaderboardScreen.h"
#include "ui/FMenu_Setting.h"
#include "ui/FMenu_StoreJewel.h"
#include "ui/FMenu_StorePet.h"
#include "ui/FMenu_Upgrade.h"
#include "ui/FMenu_WatchADs.h"

namespace ew {

PlaygroundMenus PlaygroundMenus::Build(GameObject& hud) {
    Game& game = hud.game();
    PlaygroundMenus menus;
    // The controller gets an object of its own instead of being added to the HUD, and exists
    // before any menu is instantiated.
    menus.controller = &game.CreateObject("Controller_FloatMenu").AddComponent<Controller_FloatMenu>();
    game.Instantiate(FMenu_Upgrade::MakePrefab(), &hud);
    game.Instantiate(FMenu_Setting::MakePrefab(), &hud);
    game.Instantiate(FMenu_AdvancedSetting::MakePrefab(), &hud);
    game.Instantiate(FMenu_Credit::MakePrefab(), &hud);
    game.Instantiate(FMenu_Dev::MakePrefab(), &hud);
    game.Instantiate(FMenu_Dungeon::MakePrefab(), &hud);
    game.Instantiate(FMenu_StoreJewel::MakePrefab(), &hud);
    // The catalogue's pages share one prefab maker; the page type passed in tells them apart.
    for (FloatMenuType page : {FloatMenuType::Catalogue_Normal, FloatMenuType::Catalogue_Rare,
                               FloatMenuType::Catalogue_Variety, FloatMenuType::Catalogue_Legend,
                               FloatMenuType::Catalogue_Pet})
        game.Instantiate(FMenu_Catalogue::MakePrefab(page), &hud);
    // Built before the card, which is given this pointer below.
    auto* petStore = game.Instantiate(FMenu_StorePet::MakePrefab(), &hud).GetComponent<FMenu_StorePet>();
    // One card for every page, over whichever is open.
    if (auto* card = game.Instantiate(CharacterCard::MakePrefab(), &hud).GetComponent<CharacterCard>())
        card->_fMenu_StorePet = petStore;
    game.Instantiate(FMenu_Pvp::MakePrefab(), &hud);
    game.Instantiate(FMenu_Rank::MakePrefab(), &hud);
    game.Instantiate(LeaderboardScreen::MakePrefab(), &hud);
    game.Instantiate(FMenu_Achivement::MakePrefab(), &hud);
    game.Instantiate(FMenu_WatchADs::MakePrefab(), &hud);
    return menus;
}

}  // namespace ew
