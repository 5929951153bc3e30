#pragma once
#include "data/Enums.h"
#include "platform/Game.h"

namespace ew {

class Btn_Galaxy;

// A bottom-bar button that opens its floating menu (a second press closes it).
// A menu the game does not have yet leaves its button shown but dark, so the
// bar never offers what it cannot open; where another switch lights the
// button anyway, a press says the menu is still to come.
class HUD_FloatMenuButton : public Component {
public:
    static constexpr const char* kNotYetText = "아직 준비 중입니다.";

    // `lockWithoutMenu` false: another switch owns the button's interactability.
    HUD_FloatMenuButton(FloatMenuType menuToApply, bool lockWithoutMenu)
        : _menuToApply(menuToApply), _lockWithoutMenu(lockWithoutMenu) {}

    FloatMenuType MenuToApply() const { return _menuToApply; }
    Btn_Galaxy* Button() const { return _btn; }

    void Awake() override;
    // Every menu of the scene exists by the first frame.
    void Start() override;

private:
    FloatMenuType _menuToApply;
    bool _lockWithoutMenu;
    Btn_Galaxy* _btn = nullptr;
};

}  // namespace ew
