/*
 * Sends a press of the catalogue button to the page matching the grade of the player's current
 * dragon. Awake binds the press, Start looks the pages up and disables the button if there is no
 * normal page, and each press retries the lookups still empty before it switches the menu.
 */
#include "ui/BtnHelper_Cata.h"

#include "combat/Player.h"
#include "data/UnitInfo.h"
#include "platform/Trace.h"
#include "ui/Btn_Galaxy.h"
#include "ui/Controller_FloatMenu.h"
#include "ui/FMenu_Catalogue.h"

namespace ew {

void BtnHelper_Cata::Awake() {
    _btn = gameObject().GetComponent<Btn_Galaxy>();
    if (_btn) _btn->AddListener([this] { OnPressedBtnCata(); });
}

void BtnHelper_Cata::Start() {
    FindPages();
    if (_btn && !_cataNormal) _btn->SetInteractable(false);
}

void BtnHelper_Cata::FindPages() {
    auto* menus = Controller_FloatMenu::Instance();
    if (!menus) return;
    // A menu that is absent or of another type gives null, so its slot stays empty and the next
    // call tries again.
    auto page = [menus](FloatMenuType t) { return dynamic_cast<FMenu_Catalogue*>(menus->FindMenu(t)); };
    if (!_cataNormal) _cataNormal = page(FloatMenuType::Catalogue_Normal);
    if (!_cataRare) _cataRare = page(FloatMenuType::Catalogue_Rare);
    if (!_cataVariety) _cataVariety = page(FloatMenuType::Catalogue_Variety);
    if (!_cataLegend) _cataLegend = page(FloatMenuType::Catalogue_Legend);
}

void BtnHelper_Cata::OnPressedBtnCata() {
    FindPages();
    auto* menus = Controller_FloatMenu::Instance();
    if (!menus) return;
    const auto* player = Player::Instance();
    const CollectableSkinGrade grade =
        player && player->curDraInfo() ? player->curDraInfo()->TheSkinGrade() : CollectableSkinGrade::Normal;
    FMenu_Catalogue* page = _cataNormal;
    if (grade == CollectableSkinGrade::Legend) page = _cataLegend;
    else if (grade == CollectableSkinGrade::Variety) page = _cataVariety;
    else if (grade == CollectableSkinGrade::Rare) page = _cataRare;
    // The normal page stands in for a missing one: a Legend dragon without a Legend page opens the
    // normal catalogue.
    if (!page) page = _cataNormal;
    if (!page) {
        Trace::Warning("no catalogue page in the scene");
        return;
    }
    menus->ChangeCurMenuType(page->theBtmMenuType);
}

}  // namespace ew
