#include "ui/ItemHud.h"

#include "platform/UI.h"
#include "ui/AutoHunt_QB.h"
#include "ui/AutoTouch_QB.h"
#include "ui/AutoUse.h"
#include "ui/FMenu_Item.h"
#include "ui/GoSwitchByCombatMode.h"
#include "ui/QuickBtn.h"
#include "platform/UIBuild.h"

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

    // The quick buttons in a row in the upper left, under the wallet's counters, where no
    // monster or breath passes and the ticker's strip along the bottom stays free; the
    // hunting aid's place at the far end stays empty until the player holds it.
    auto& quick = uibuild::Child(hud, "ItemQuickButtons");
    quick.AddComponent<UIElement>().StretchToParent();
    constexpr float kY = 505, kStep = 94, kLeft = 112;
    GameObject* row[] = {
        &game.Instantiate(AutoHunt_QB::MakePrefab(), &quick),
        &game.Instantiate(AutoTouch_QB::MakePrefab(), &quick),
        &game.Instantiate(AutoUse::MakePrefab(), &quick),
        &game.Instantiate(QuickBtn::MakePrefab(ItemName::Bster_AutoAttack, BtnName::QBtn_Blue), &quick),
        &game.Instantiate(QuickBtn::MakePrefab(ItemName::Bster_2_Coin, BtnName::QBtn_Yellow), &quick),
        &game.Instantiate(QuickBtn::MakePrefab(ItemName::Berserker, BtnName::QBtn_Red), &quick),
    };
    constexpr int kCount = static_cast<int>(std::size(row));
    for (int i = 0; i < kCount; ++i) PlaceAt(*row[i], {kLeft + kStep * static_cast<float>(kCount - 1 - i), kY});

    hud.AddComponent<GoSwitchByCombatMode>(true, std::vector<DungeonName>{},
                                           std::vector<GameObject*>{&quick});
    return menu;
}

}  // namespace ew
