#pragma once
#include <vector>

#include "data/Enums.h"
#include "platform/Object.h"

namespace ew {

// One item of the item pool, as the firing rules see it.
struct Item {
    ItemName id = ItemName::Unknown;
    bool isUnderEffectNow = false;
    float effectFigure = 0;  // for AutoTouch and Bster_AutoAttack: seconds between their breaths
};

// The item stock. Items cannot be used yet, so none is ever in effect.
class Mng_Item : public Component {
public:
    Mng_Item();
    static Mng_Item* Instance();
    Item* GetItem(ItemName id);

private:
    std::vector<Item> _items;
};

}  // namespace ew
