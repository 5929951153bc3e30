/*
 * Ties a button to one floating menu: Awake finds the button on its own object and adds the press
 * handler, and Start may then disable it.
 */
#include "ui/HUD_FloatMenuButton.h"

#include "core/UILocator.h"
#include "ui/Btn_Galaxy.h"
#include "ui/Controller_FloatMenu.h"
#include "ui/NoCallbackPopup.h"

namespace ew {

void HUD_FloatMenuButton::Awake() {
    _btn = gameObject().GetComponent<Btn_Galaxy>();
    if (!_btn) return;
    // The type is captured by value and the menu looked up at each press, so the handler never
    // touches this component.
    _btn->AddListener([type = _menuToApply] {
        auto* menus = Controller_FloatMenu::Instance();
        if (!menus) return;
        if (!menus->FindMenu(type)) {
            if (auto* board = UILocator::S_noCallbackPopup()) board->ActivateBoard(kNotYetText, false);
            return;
        }
        menus->ChangeCurMenuType(type);
    });
}

void HUD_FloatMenuButton::Start() {
    auto* menus = Controller_FloatMenu::Instance();
    if (_btn && _lockWithoutMenu && !(menus && menus->FindMenu(_menuToApply))) _btn->SetInteractable(false);
}

}  // namespace ew
