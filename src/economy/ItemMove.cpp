#include "economy/ItemMove.h"

#include "economy/Mng_Item.h"
#include "platform/SpriteRenderer.h"

namespace ew {

void ItemMove::Init(const EachLootInfo& info, int lootAnimSequence, UnitType theUnitType) {
    if (Skin_Loot)
        if (auto* spr = Skin_Loot->GetComponent<SpriteRenderer>()) spr->sprite = "item_" + ToString(info.theItemName);
    LootMove::Init(info, lootAnimSequence, theUnitType);
}

void ItemMove::ApplyLootReward() {
    if (auto* items = Mng_Item::Instance()) items->AddItem(_eachLootInfo.theItemName, 1);
    _rewardSettled = true;
}

}  // namespace ew
