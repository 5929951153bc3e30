/*
 * Keeps an item's stored state and its on-screen views in step: the setters change the field
 * first, then call RefreshViews, which reads the new state. The pool methods look an item up by id
 * and do nothing when there is none.
 */
#include "data/ItemPool.h"

#include <algorithm>
#include <limits>

namespace ew {

int Item::MaxQuantity() const { return std::numeric_limits<int>::max(); }

void Item::SetQuantity(int q) {
    quantity = std::clamp(q, 0, MaxQuantity());
    RefreshViews();
}

void Item::Add(int n) {
    if (n <= 0) return;
    // Compares against the room left, because quantity + n could itself overflow: at 2147483000
    // the room is 647, so adding 1000 stores 2147483647.
    SetQuantity(n > std::numeric_limits<int>::max() - quantity ? std::numeric_limits<int>::max() : quantity + n);
}

void Item::SetIsUnderEffectNow(bool on) {
    isUnderEffectNow = on;
    RefreshViews();
}

void Item::SwitchAutoUseMemberStatus() {
    _isAutoUseMember = !_isAutoUseMember;
    if (ItemPool* pool = ItemPool::Instance()) pool->OnAutoUseMembershipChanged();
}

void Item::RefreshViews() {
    // A linked menu entry takes precedence; the quick button is then not touched here.
    if (ItemMenuEntry* entry = menu_ThisItem.Get()) {
        entry->RefreshMenuDescription();
        entry->RefreshBtnInteractivity();
    } else if (ItemQuickButton* quick = theQuickBtn.Get()) {
        quick->SetBtnInteractivity(IsThisAvailableToUseNow());
    }
}

ItemPool* ItemPool::Instance() { return InstanceOf<ItemPool>(); }

void ItemPool::PowerUp(ItemName id) {
    if (Item* item = GetItem(id)) item->PowerUp();
}

void ItemPool::FillQuickButton(ItemName id, float fill) {
    if (Item* item = GetItem(id))
        if (ItemQuickButton* quick = item->theQuickBtn.Get()) quick->FillBtnDuringEffect(fill);
}

void ItemPool::RefreshMenuEntry(ItemName id) {
    if (Item* item = GetItem(id)) item->RefreshViews();
}

}  // namespace ew
