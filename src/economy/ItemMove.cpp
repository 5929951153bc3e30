#include "economy/ItemMove.h"

#include "economy/Mng_Item.h"
#include "economy/UserProperty.h"
#include "platform/SpriteRenderer.h"

namespace ew {

void ItemMove::Init(const EachLootInfo& info, int lootAnimSequence, UnitType theUnitType) {
    if (Skin_Loot)
        if (auto* spr = Skin_Loot->GetComponent<SpriteRenderer>()) {
            // The item's own icon; an item the table lacks keeps the pool's generic one.
            const Item* item = Mng_Item::Instance() ? Mng_Item::Instance()->GetItem(info.theItemName) : nullptr;
            spr->sprite = item ? item->_sprIcon.sprite : "icon_item";
            spr->color = item ? item->_sprIcon.color : Color{120, 200, 255, 255};
        }
    LootMove::Init(info, lootAnimSequence, theUnitType);
}

void ItemMove::ApplyLootReward() {
    // The item alone as a drop: the same one credit as a reward box of it,
    // without the box's map node on every item picked up.
    DropResult carried;
    carried.itemNames.push_back(_eachLootInfo.theItemName);
    UserProperty::Credit(carried, UserProperty::DropShare::Holdings, false);
    _rewardSettled = true;
}

}  // namespace ew
