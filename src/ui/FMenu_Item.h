#pragma once
#include <vector>

#include "data/Enums.h"
#include "ui/A_FloatMenu.h"

namespace ew {

class Btn_EachItem;

// The item menu: one entry per item of the stock, each with its count, price,
// buy and use buttons and, for the potions, the automatic-use registration.
class FMenu_Item : public A_FloatMenu {
public:
    static Prefab MakePrefab();
    static FMenu_Item* Instance();

    FMenu_Item() { theBtmMenuType = FloatMenuType::Item; }

    void RefreshAllMenus() override;
    void RefreshOneSubMenu(ItemName item);
    void RefreshBtnInteractivityOfAllSubmenus();
    Btn_EachItem* SubMenu(ItemName item) const;
    const std::vector<Btn_EachItem*>& Btns_Submenu() const { return btns_Submenu; }

    void Awake() override;

private:
    std::vector<Btn_EachItem*> btns_Submenu;
};

}  // namespace ew
