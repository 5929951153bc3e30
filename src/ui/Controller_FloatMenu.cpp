/*
 * Tracks one current float menu and switches between menus found by type. ChangeCurMenuType closes
 * the open menu before showing the next, and DismissCurMenu closes it and forgets the previous
 * one. Menus can also be hidden without the controller, so both go through OpenMenu, which drops a
 * menu no longer shown.
 */
#include "ui/Controller_FloatMenu.h"

#include "core/GameRequests.h"
#include "core/UILocator.h"
#include "platform/Trace.h"
#include "ui/A_FloatMenu.h"
#include "waves/Mng_Wave.h"

namespace ew {

namespace {
bool IsCatalogue(FloatMenuType t) {
    // Relies on the enum's order: the catalogue types must stay together between Catalogue_Normal
    // and Catalogue_Pet.
    const int v = static_cast<int>(t);
    return v >= static_cast<int>(FloatMenuType::Catalogue_Normal) && v <= static_cast<int>(FloatMenuType::Catalogue_Pet);
}
}  // namespace

Controller_FloatMenu* Controller_FloatMenu::Instance() {
    if (auto* c = UILocator::S_floatMenuController()) return c;
    return InstanceOf<Controller_FloatMenu>();
}

void Controller_FloatMenu::Awake() {
    auto& requests = GameRequests::Of(game());
    requests.dismissFloatMenu.Answer(gameObject(), [this] { return DismissForBackKey(); });
    // The arena's menu is switched to, never toggled: it may be up already.
    requests.arenaMenu.Answer(gameObject(), [this] {
        if (CurMenuType() != FloatMenuType::Pvp) ChangeCurMenuType(FloatMenuType::Pvp);
    });
}

A_FloatMenu* Controller_FloatMenu::FindMenu(FloatMenuType type) const {
    if (type == FloatMenuType::Nothing) return nullptr;
    return game().FindObjectOfType<A_FloatMenu>(true, [type](A_FloatMenu* m) { return m->theBtmMenuType == type; });
}

A_FloatMenu* Controller_FloatMenu::OpenMenu() {
    A_FloatMenu* cur = _curMenu.Get();
    // Forgetting a hidden menu lets the next request for it open it; otherwise it would be taken
    // for a toggle and dismissed.
    if (cur && !cur->IsMenuShown()) {
        _curMenu.Reset();
        cur = nullptr;
    }
    return cur;
}

FloatMenuType Controller_FloatMenu::CurMenuType() const {
    A_FloatMenu* cur = _curMenu.Get();
    return cur && cur->IsMenuShown() ? cur->theBtmMenuType : FloatMenuType::Nothing;
}

void Controller_FloatMenu::ChangeCurMenuType(FloatMenuType menuToApply) {
    A_FloatMenu* target = FindMenu(menuToApply);
    if (!target) {
        Trace::Warning("There is no float menu of type {}", ToString(menuToApply));
        return;
    }
    A_FloatMenu* cur = OpenMenu();
    // Asking for the open menu closes it, which is why the arena request tests the type first.
    if (cur == target) {
        DismissCurMenu();
        return;
    }
    if (cur) {
        // Recorded only on a direct switch, so opening a menu from none does not set it.
        _menuPreviousContinued = Ref<A_FloatMenu>(cur);
        cur->ActivateMenu(false);
    }
    _curMenu = Ref<A_FloatMenu>(target);
    target->ActivateMenu(true);
}

void Controller_FloatMenu::DismissCurMenu() {
    if (A_FloatMenu* cur = OpenMenu()) {
        cur->ActivateMenu(false);
        _curMenu.Reset();
        _menuPreviousContinued.Reset();
    }
    // Between arena battles the arena always shows its menu.
    auto* wave = Mng_Wave::Instance();
    // This runs even if no menu was open, so a dismissal here can end with the arena's menu
    // showing.
    if (wave && wave->CurDungeon() == DungeonName::Arena && wave->CurBossTrial() == BossTrial::NotMetYet)
        if (A_FloatMenu* arena = FindMenu(FloatMenuType::Pvp)) {
            _curMenu = Ref<A_FloatMenu>(arena);
            arena->ActivateMenu(true);
        }
}

bool Controller_FloatMenu::DismissForBackKey() {
    A_FloatMenu* before = OpenMenu();
    if (!before) return false;
    DismissCurMenu();
    // The arena's own menu reopening itself is no step back: the press goes
    // on to the quit question, or the player could never leave from there.
    return CurMenu() != before;
}

bool Controller_FloatMenu::isPreviousMenuCatalogueType() const {
    // Empty after a dismissal, which gives false.
    A_FloatMenu* prev = _menuPreviousContinued.Get();
    return prev && IsCatalogue(prev->theBtmMenuType);
}

}  // namespace ew
