/*
 * Shows and flips an item's automatic-use registration. The item itself holds the state; the look
 * is read back from it after each press.
 */
#include "ui/ItemAutoUseSwitch.h"

#include "economy/Mng_Item.h"
#include "platform/UI.h"

namespace ew {

void ItemAutoUseSwitch::Awake() {
    if (auto* stock = Mng_Item::Instance()) _ref_item = stock->GetItem(_myItemName);
    RefreshLook();
}

void ItemAutoUseSwitch::OnPressed_Btn() {
    if (!_ref_item) return;
    _ref_item->SwitchAutoUseMemberStatus();
    RefreshLook();
}

void ItemAutoUseSwitch::RefreshLook() {
    // An item that Awake could not find looks unregistered, and pressing does nothing.
    const bool registered = _ref_item && _ref_item->IsAutoUseMember();
    if (_img_Btn) _img_Btn->color = registered ? Color::White() : Color{150, 146, 156, 255};
    if (_txt_Btn) _txt_Btn->SetText(registered ? kRegistered : kUnregistered);
}

}  // namespace ew
