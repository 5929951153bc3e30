#include "economy/SoulPieceMove.h"

#include "data/UnitDB.h"
#include "platform/SpriteRenderer.h"

namespace ew {

void SoulPieceMove::Init(const EachLootInfo& info, int lootAnimSequence, UnitType theUnitType) {
    if (Skin_Loot)
        if (auto* spr = Skin_Loot->GetComponent<SpriteRenderer>()) {
            // A piece of no named unit stays the plain soul piece the pool made.
            const bool named = info.theSkinNameForDead != CharSkinName::Unknown;
            spr->sprite = named ? UnitDB::HeadIcon(info.theSkinNameForDead) : "icon_soulpiece";
            spr->color = named ? Color::White() : Color{190, 120, 255, 255};
            if (GameObject* badge = Skin_Loot->FindChild("Badge")) badge->SetActive(named);
        }
    LootMove::Init(info, lootAnimSequence, theUnitType);
}

}  // namespace ew
