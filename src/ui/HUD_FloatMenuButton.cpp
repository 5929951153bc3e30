#include "ui/HUD_FloatMenuButton.h"

#include "ui/Btn_Galaxy.h"
#include "ui/Controller_FloatMenu.h"

namespace ew {

void HUD_FloatMenuButton::Awake() {
    _btn = gameObject().GetComponent<Btn_Galaxy>();
    if (!_btn) return;
    _btn->AddListener([type = _menuToApply] {
        if (auto* menus = Controller_FloatMenu::Instance()) menus->ChangeCurMenuType(type);
    });
}

void HUD_FloatMenuButton::Start() {
    auto* menus = Controller_FloatMenu::Instance();
    if (_btn && _lockWithoutMenu && !(menus && menus->FindMenu(_menuToApply))) _btn->SetInteractable(false);
}

}  // namespace ew
