#include "ui/A_FloatMenu.h"

#include "platform/UI.h"

namespace ew {

GameObject& A_FloatMenu::Body() { return _go_menuBody ? *_go_menuBody : gameObject(); }

void A_FloatMenu::Start() {
    GameObject& body = Body();
    if (auto* e = body.GetComponent<UIElement>()) {
        _rect_menuBody = e->CanvasRect();
        if (_go_menuBody && _go_menuBody != &gameObject()) e->StretchToParent();
    }
    // A menu opened before its first frame is already shown and stays so.
    if (!_openedBeforeStart) body.SetActive(false);
    _started = true;
}

void A_FloatMenu::ActivateMenu(bool willActivate) {
    GameObject& body = Body();
    if (!_started) _openedBeforeStart = willActivate;
    body.SetActive(willActivate);
    if (!willActivate) return;
    body.SetAsLastSibling();
    // The menu's own object too, when it holds the body: it draws over the HUD.
    if (&body != &gameObject()) gameObject().SetAsLastSibling();
    RefreshAllMenus();
}

bool A_FloatMenu::IsMenuShown() const {
    const GameObject& body = _go_menuBody ? *_go_menuBody : gameObject();
    return body.ActiveInHierarchy();
}

}  // namespace ew
