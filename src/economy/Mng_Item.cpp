#include "economy/Mng_Item.h"

#include "platform/Game.h"

namespace ew {

Mng_Item::Mng_Item()
    : _items{{ItemName::Berserker}, {ItemName::Bster_AutoAttack}, {ItemName::Bster_2_Coin}, {ItemName::Bster_5_AP},
             {ItemName::AutoTouch}, {ItemName::AutoHunt}} {}

Mng_Item* Mng_Item::Instance() { return InstanceOf<Mng_Item>(); }

Item* Mng_Item::GetItem(ItemName id) {
    for (auto& i : _items)
        if (i.id == id) return &i;
    return nullptr;
}

}  // namespace ew
