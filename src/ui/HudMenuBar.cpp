#include "ui/HudMenuBar.h"

#include "ui/BtnHelper_Cata.h"
#include "ui/Btn_Galaxy.h"
#include "ui/GoSwitchByCombatMode.h"
#include "ui/HUD_Achvmnt.h"
#include "ui/HUD_FloatMenuButton.h"
#include "ui/HUD_Menu.h"
#include "ui/ItemMenuInteractivity.h"
#include "ui/MenuInteractivitySwitch.h"
#include "platform/UIBuild.h"

namespace ew {

namespace {
constexpr Vec2 kBtn{120, 72};
constexpr float kStep = 126;
constexpr float kLeft = 8 + kBtn.x / 2;
constexpr float kY = 40;
constexpr float kFont = 26;

Vec2 Slot(int i) { return {(kLeft + kStep * static_cast<float>(i)) / kCanvasWidth, kY / kCanvasHeight}; }

struct Entry {
    const char* name;
    const char* caption;
    FloatMenuType menu;
    BtnName btnName;
    Color color;
};
}  // namespace

HudMenuBar HudMenuBar::Build(GameObject& hud) {
    Game& game = hud.game();
    HudMenuBar bar;

    auto& upgrade = game.Instantiate(HUD_Menu::MakePrefab(kBtn, kFont), &hud);
    if (auto* area = upgrade.GetComponent<UIElement>()) area->SetAnchor(Slot(0));
    bar.buttons.push_back(&upgrade);

    // The menus later work brings are on the bar already; until theirs exists a button stays dark.
    const Entry entries[] = {
        {"BtnItem", "아이템", FloatMenuType::Item, BtnName::Btn_Item, {70, 140, 200, 255}},
        {"BtnAdventure", "모험", FloatMenuType::Dungeon, BtnName::Btn_ToDungeon, {64, 112, 190, 255}},
        {"BtnCatalogue", "도감", FloatMenuType::Catalogue_Normal, BtnName::Btn_Cata, {140, 96, 190, 255}},
        {"BtnJewelStore", "상점", FloatMenuType::Store_Jewel, BtnName::Btn_Shop, {200, 70, 110, 255}},
        {"BtnFreeJewel", "무료 루비", FloatMenuType::WatchAds, BtnName::Btn_FreeJewel, {220, 150, 40, 255}},
        {"BtnAchievement", "업적", FloatMenuType::Achievement, BtnName::Unknown, {90, 150, 90, 255}},
        {"BtnRank", "랭킹", FloatMenuType::Rank, BtnName::Unknown, {70, 130, 150, 255}},
        {"BtnSetting", "설정", FloatMenuType::Setting, BtnName::Btn_Setting, {100, 100, 116, 255}},
    };
    int slot = 1;
    for (const Entry& e : entries) {
        auto parts = uibuild::Button(hud, e.name, e.caption, Slot(slot++), kBtn, e.color, kFont);
        GameObject& obj = parts.button->gameObject();
        auto& galaxy = obj.AddComponent<Btn_Galaxy>(e.btnName);
        // The adventure button opens with the player's progress, whatever else holds.
        const bool adventure = e.menu == FloatMenuType::Dungeon;
        // The catalogue opens on the page of the dragon worn.
        if (e.menu == FloatMenuType::Catalogue_Normal) obj.AddComponent<BtnHelper_Cata>();
        else obj.AddComponent<HUD_FloatMenuButton>(e.menu, !adventure);
        if (adventure) obj.AddComponent<MenuInteractivitySwitch>(&galaxy);
        // Items are not for the arena, where both sides fight on their own strength.
        if (e.menu == FloatMenuType::Item) obj.AddComponent<ItemMenuInteractivity>(&galaxy);
        // Unclaimed achievement rewards show as a badge on their button.
        if (e.menu == FloatMenuType::Achievement) HUD_Achvmnt::Build(obj);
        bar.buttons.push_back(&obj);
    }

    // Developer builds: the developer menu, above the bar's right end.
    auto dev = uibuild::Button(hud, "DevSettingMenu", "개발", {1232 / kCanvasWidth, 120 / kCanvasHeight}, {84, 56},
                               {90, 90, 160, 255}, 24);
    dev.button->gameObject().AddComponent<Btn_Galaxy>();
    dev.button->gameObject().AddComponent<HUD_FloatMenuButton>(FloatMenuType::Dev, true);
    bar.devSettingMenu = &dev.button->gameObject();

    hud.AddComponent<GoSwitchByCombatMode>(true, std::vector<DungeonName>{}, bar.buttons);
    return bar;
}

}  // namespace ew
