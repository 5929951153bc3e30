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
};

// The item pool as the rules below the economy read it (the breath manager's
// boosters); the item stock is the one pool.
class ItemPool : public Component {
public:
    static ItemPool* Instance();
    virtual Item* GetItem(ItemName id) = 0;
};

}  // namespace ew
