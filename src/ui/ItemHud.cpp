#include "ui/ItemHud.h"

#include "platform/UI.h"
#include "ui/AutoHunt_QB.h"
#include "ui/AutoTouch_QB.h"
#include "ui/AutoUse.h"
#include "ui/Btn_Galaxy.h"
#include "ui/FMenu_Item.h"
#include "ui/GoSwitchByCombatMode.h"
#include "ui/ItemMenuInteractivity.h"
#include "ui/QuickBtn.h"
#include "ui/UIBuild.h"
#include "ui/UpgradePanel.h"

namespace ew {

namespace {
// Every element of the object (its picture and its button) at one anchor.
void PlaceAt(GameObject& obj, Vec2 canvasPoint) {
    for (const auto& c : obj.Components())
        if (auto* e = dynamic_cast<UIElement*>(c.get())) e->SetAnchor({canvasPoint.x / kCanvasWidth, canvasPoint.y / kCanvasHeight});
}
}  // namespace

FMenu_Item* BuildItemHud(Game& game, GameObject& hud) {
    GameObject& menuObj = game.Instantiate(FMenu_Item::MakePrefab(), &hud);
    auto* menu = menuObj.GetComponent<FMenu_Item>();

    // The menu's bottom button, beside the adventure button. The floating-menu
    // controller takes over opening and switching; until then it toggles the menu.
    auto open = uibuild::Button(hud, "BtnItem", "아이템", {410 / kCanvasWidth, 0.08f}, {140, 90}, {60, 150, 90, 255}, 30);
    auto& openBtn = open.button->gameObject().AddComponent<Btn_Galaxy>(BtnName::Btn_Item);
    openBtn.AddListener([menu] {
        if (!menu) return;
        const bool show = !menu->IsMenuShown();
        if (auto* upgrade = UpgradePanel::Instance(); show && upgrade && upgrade->IsShown()) upgrade->Show(false);
        menu->ActivateMenu(show);
    });
    open.button->gameObject().AddComponent<ItemMenuInteractivity>(&openBtn);

    // The quick buttons in a row in the lower right, on the ground below the fight;
    // the hunting aid's place at the far end stays empty until the player holds it.
    auto& quick = uibuild::Child(hud, "ItemQuickButtons");
    quick.AddComponent<UIElement>().StretchToParent();
    constexpr float kY = 58, kStep = 94, kRight = 1084;
    GameObject* row[] = {
        &game.Instantiate(AutoHunt_QB::MakePrefab(), &quick),
        &game.Instantiate(AutoTouch_QB::MakePrefab(), &quick),
        &game.Instantiate(AutoUse::MakePrefab(), &quick),
        &game.Instantiate(QuickBtn::MakePrefab(ItemName::Bster_AutoAttack, BtnName::QBtn_Blue), &quick),
        &game.Instantiate(QuickBtn::MakePrefab(ItemName::Bster_2_Coin, BtnName::QBtn_Yellow), &quick),
        &game.Instantiate(QuickBtn::MakePrefab(ItemName::Berserker, BtnName::QBtn_Red), &quick),
    };
    constexpr int kCount = static_cast<int>(std::size(row));
    for (int i = 0; i < kCount; ++i) PlaceAt(*row[i], {kRight - kStep * static_cast<float>(kCount - 1 - i), kY});

    hud.AddComponent<GoSwitchByCombatMode>(true, std::vector<DungeonName>{},
                                           std::vector<GameObject*>{&quick, &open.button->gameObject()});
    return menu;
}

}  // namespace ew
