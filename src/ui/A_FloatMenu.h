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
    // The body's layout box as it was given, before the menu first started.
    const Rect& MenuBodyRect() const { return _rect_menuBody; }

    // A body of its own (a layer the panel is laid out in) is stretched over
    // its parent when the menu starts; a menu that is its own body keeps the
    // box it was given.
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
