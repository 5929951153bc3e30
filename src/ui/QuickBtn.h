#pragma once
#include "core/IObserver.h"
#include "data/ItemPool.h"
#include "platform/Game.h"

namespace ew {

class Btn_Galaxy;
class UIImage;
class UIText;

// The one look of the round buttons on the battle screen (potions, aids,
// automatic use): a disc that is the button's own picture, a button and its
// press, and the item's icon drawn from the item table.
struct RoundButtonLook {
    static constexpr float kSide = 84;
    // The ring of a switch (an aid, automatic use): gold while it is on.
    static constexpr Color kRingOff{48, 42, 60, 235};
    static constexpr Color kRingOn{255, 200, 40, 255};
    struct Parts {
        UIImage* disc = nullptr;
        Btn_Galaxy* btn = nullptr;
    };
    static Parts Build(GameObject& root, Color discColor, BtnName btnName);
    static UIImage& ItemIcon(GameObject& root, ItemName item, Vec2 anchor, float side);
};

// An item's button on the battle screen: one touch uses the item. Its picture
// fills up again while the item's effect runs, and with automatic use on a
// registered item presses itself whenever it can be used.
class QuickBtn : public ItemQuickButton, public IObserver<> {
public:
    static Prefab MakePrefab(ItemName item, BtnName btnName);

    // Built by MakePrefab: the button, the gauge picture, the icon and the count.
    QuickBtn(ItemName item, Btn_Galaxy* btn, UIImage* gauge, UIImage* icon, UIText* qty)
        : _m_Btn(btn), _img_Btn(gauge), _img_Icon(icon), _txt_Qty(qty), _theItemName(item) {}

    void FillBtnDuringEffect(float fill) override;
    void SetBtnInteractivity(bool interactable) override;
    void TriggerAutoUse();
    virtual void OnPressed_Btn_UseItem();

    ItemName TheItemName() const { return _theItemName; }
    Item* TheItem() const { return _m_Item; }
    Btn_Galaxy* Btn() const { return _m_Btn; }
    UIImage* Gauge() const { return _img_Btn; }
    bool Interactable() const;

    void Awake() override;
    void OnNotify(ObservableState state) override;

protected:
    // The count on the button, and anything else of the look that follows the item.
    virtual void RefreshLook();

    Btn_Galaxy* _m_Btn;
    UIImage* _img_Btn;
    UIImage* _img_Icon;
    UIText* _txt_Qty;
    Item* _m_Item = nullptr;
    ItemName _theItemName;
    bool _autoPressing = false;
};

}  // namespace ew
