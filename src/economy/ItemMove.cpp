#include "economy/ItemMove.h"

#include "economy/UserProperty.h"
#include "platform/SpriteRenderer.h"

namespace ew {

void ItemMove::Init(const EachLootInfo& info, int lootAnimSequence, UnitType theUnitType) {
    if (Skin_Loot)
        if (auto* spr = Skin_Loot->GetComponent<SpriteRenderer>()) spr->sprite = "item_" + ToString(info.theItemName);
    LootMove::Init(info, lootAnimSequence, theUnitType);
}

void ItemMove::ApplyLootReward() {
    UserProperty::Credit(RewardBox::Of(ResourceType::Item, 1, _eachLootInfo.theItemName));
    _rewardSettled = true;
}

}  // namespace ew
