#pragma once
#include <string>

#include "data/Enums.h"
#include "platform/Game.h"
#include "platform/Ref.h"

namespace ew {

// How an item is drawn, in the menu, on its quick button and on loot in the
// field: a look the renderer draws procedurally (a potion, a hand, a sword) in
// the item's own colour, so the player tells potions apart by colour.
struct ItemIcon {
    std::string sprite;
    Color color = Color::White();
};

// The item's row in the item menu, as the item sees it (the menu lives in the UI).
class ItemMenuEntry : public Component {
public:
    virtual void RefreshMenuDescription() = 0;
    virtual void RefreshBtnInteractivity() = 0;
};

// The item's button on the battle screen, as the item sees it.
class ItemQuickButton : public Component {
public:
    // How far the running effect has got, 0 to 1; 1 when idle.
    virtual void FillBtnDuringEffect(float fill) = 0;
    virtual void SetBtnInteractivity(bool interactable) = 0;
};

// One item of the pool: a potion, a booster or an automatic aid. The plain
// fields are what the rules below the economy read (the breath manager's
// boosters, the coin booster, the red potion's enchant); the kinds above
// decide what using one does.
class Item {
public:
    virtual ~Item() = default;

    ItemName id = ItemName::Unknown;
    bool isConsumable = true;
    int price = 0;  // in jewels
    bool isUnderEffectNow = false;
    // Item-specific strength: seconds between breaths (AutoTouch, Bster_AutoAttack),
    // the coin or damage factor, the red potion's extra berserker milliseconds.
    float effectFigure = 0;
    int quantity = 0;
    // Socket enchants: the skin's and the pet's handlers ask, PowerUp decides.
    bool enchantRequestedFromAvatar = false;
    bool enchantRequestedFromPet = false;
    bool isPoweredNow = false;

    // Authored with the item.
    std::string _nameInKorean;
    std::string _effectDescription;
    int _id = 0;  // in saves and coupons: the ItemName number, so old saves keep their meaning
    ItemIcon _sprIcon;
    bool _isAutoUseMember = false;
    float _base_effectDur = 0;  // boosters: seconds of firing time

    // Linked by the entry and the button when they are created; empty outside the playground.
    Ref<ItemMenuEntry> menu_ThisItem;
    Ref<ItemQuickButton> theQuickBtn;

    int Quantity() const { return quantity; }
    // Stores it and brings the menu entry and the quick button up to date.
    void SetQuantity(int q);
    // Saturates instead of overflowing; a negative count is refused by the caller.
    void Add(int n);
    void LoadQtyFromSavedData(int q) { SetQuantity(q); }
    bool IsUnderEffectNow() const { return isUnderEffectNow; }
    void SetIsUnderEffectNow(bool on);
    bool IsAutoUseMember() const { return _isAutoUseMember; }
    // Registers it for automatic use or takes it off; announced through the pool.
    void SwitchAutoUseMemberStatus();

    virtual void Use() = 0;
    virtual void EndUse() {}
    virtual void PowerUp() {}
    virtual bool IsThisAvailableToUseNow() const = 0;
    virtual bool IsAutoUseContinuable() const { return false; }
    // The most of it one player can hold (the aids are held once or not at all).
    virtual int MaxQuantity() const;

    // The menu entry's description and buttons, or the quick button alone when
    // no menu is built.
    void RefreshViews();
};

// The item pool as the rules below the economy read it; the item stock is the one pool.
class ItemPool : public Component {
public:
    static ItemPool* Instance();
    virtual Item* GetItem(ItemName id) = 0;
    // An item re-evaluates its enchant after a socket handler changed a request.
    virtual void PowerUp(ItemName id);
    // The item's quick button, if it has one, shows how far its effect has run (0 to 1).
    virtual void FillQuickButton(ItemName id, float fill);
    // Whether the item can be used now changed (the red potion while berserker
    // mode runs): its menu entry and quick button show it again.
    virtual void RefreshMenuEntry(ItemName id);
    // An item's automatic-use registration changed (the pool tells the quick buttons).
    virtual void OnAutoUseMembershipChanged() {}
};

}  // namespace ew
