#pragma once
#include "data/Enums.h"
#include "platform/Game.h"
#include "platform/Ref.h"

namespace ew {

class A_FloatMenu;

// Opens, switches and closes the floating menus: at most one is open. The
// menus are whatever A_FloatMenu components the scene holds, found by their
// type, so a menu plugs in by being built.
class Controller_FloatMenu : public Component {
public:
    // The UI locator's, or the scene's own when there is no locator.
    static Controller_FloatMenu* Instance();

    // The HUD buttons' press: opens that menu, closes it when it is the open
    // one, or switches to it and remembers the one that was open.
    void ChangeCurMenuType(FloatMenuType menuToApply);
    // Closes the open menu and forgets it and the previous one; between arena
    // battles the arena's menu comes back at once.
    void DismissCurMenu();
    // The player flipped straight here from a catalogue page.
    bool isPreviousMenuCatalogueType() const;

    A_FloatMenu* CurMenu() const { return _curMenu.Get(); }
    A_FloatMenu* MenuPreviousContinued() const { return _menuPreviousContinued.Get(); }
    FloatMenuType CurMenuType() const;
    // The scene's menu of that type, shown or not; none when it has none.
    A_FloatMenu* FindMenu(FloatMenuType type) const;

    void Awake() override;

private:
    // The back key's step: true when the press changed what is on screen.
    bool DismissForBackKey();
    // The open menu, forgetting one that something else has hidden.
    A_FloatMenu* OpenMenu();

    Ref<A_FloatMenu> _curMenu;
    Ref<A_FloatMenu> _menuPreviousContinued;
};

}  // namespace ew
