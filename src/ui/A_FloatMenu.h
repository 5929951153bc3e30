#pragma once
#include "data/Enums.h"
#include "platform/Game.h"

namespace ew {

// A panel that the HUD's bottom buttons open, one at a time (the floating-menu
// controller decides which). The body is hidden until opened; each opening
// refreshes what it shows, as the game may have changed while it was closed.
class A_FloatMenu : public Component {
public:
    FloatMenuType theBtmMenuType = FloatMenuType::Nothing;

    virtual void ActivateMenu(bool willActivate);
    virtual void RefreshAllMenus() = 0;
    bool IsMenuShown() const;

    void Start() override;

protected:
    // The panel object; the menu's own object when not set.
    GameObject* _go_menuBody = nullptr;
    Rect _rect_menuBody;

private:
    GameObject& Body();
    bool _started = false;
    bool _openedBeforeStart = false;
};

}  // namespace ew
