#pragma once
#include "data/ItemPool.h"
#include "platform/Game.h"

namespace ew {

class UIButton;
class UIImage;
class UIText;

// One row of the item menu: the item's icon, name, description, how many the
// player holds, its price, and the buttons to buy one and to use it.
class Btn_EachItem : public ItemMenuEntry {
public:
    static constexpr const char* kNoJewelLog = "You have no jewel enought to buy it.";
    static Prefab MakePrefab(ItemName item);

    struct Parts {
        UIImage* icon = nullptr;
        UIText *head = nullptr, *desc = nullptr, *qty = nullptr, *price = nullptr, *useCaption = nullptr;
        UIButton *use = nullptr, *buy = nullptr;
    };
    Btn_EachItem(ItemName item, Parts parts) : itemType(item), _p(parts) {}

    ItemName itemType;

    void RefreshMenuDescription() override;
    void RefreshBtnInteractivity() override;
    void OnEffectRemoved();
    void OnPressed_Btn_UseItem();
    void OnPressed_Btn_PurcahseItem();

    Item* TheItem() const { return _theItem; }
    UIText* Txt_Head() const { return _p.head; }
    UIText* Txt_EffectDesc() const { return _p.desc; }
    UIText* Txt_Qty() const { return _p.qty; }
    UIText* Txt_Price() const { return _p.price; }
    UIButton* Btn_UseItem() const { return _p.use; }
    UIButton* Btn_Purchase() const { return _p.buy; }

    void Awake() override;

private:
    Item* _theItem = nullptr;
    Parts _p;
};

}  // namespace ew
