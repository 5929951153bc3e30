#pragma once
#include "data/Enums.h"
#include "platform/Game.h"

namespace ew {

// One item of the item pool, as the firing and drop rules see it.
struct Item {
    ItemName id = ItemName::Unknown;
    bool isConsumable = true;
    int price = 0;  // in jewels
    bool isUnderEffectNow = false;
    float effectFigure = 0;  // for AutoTouch and Bster_AutoAttack: seconds between their breaths
    int quantity = 0;
    // Socket enchants: the skin's and the pet's handlers ask, PowerUp decides.
    bool enchantRequestedFromAvatar = false;
    bool enchantRequestedFromPet = false;
    bool isPoweredNow = false;
};

// The item pool as the rules below the economy read it (the breath manager's
// boosters); the item stock is the one pool.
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
};

}  // namespace ew
