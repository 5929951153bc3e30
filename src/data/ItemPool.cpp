#include "data/ItemPool.h"

namespace ew {

ItemPool* ItemPool::Instance() { return InstanceOf<ItemPool>(); }

void ItemPool::PowerUp(ItemName id) {
    if (Item* item = GetItem(id)) item->isPoweredNow = item->enchantRequestedFromAvatar || item->enchantRequestedFromPet;
}

void ItemPool::FillQuickButton(ItemName, float) {}
void ItemPool::RefreshMenuEntry(ItemName) {}

}  // namespace ew
