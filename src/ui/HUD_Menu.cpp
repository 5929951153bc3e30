/*
 * Runs the HUD's upgrade button and its alert dot. Update polls the watched upgrade buttons: it
 * fills the list if empty, lets the auto-hunt item press them, then shows whether one can still be
 * pressed. A button's interactable state is the only sign of affordability used here.
 */
#include "ui/HUD_Menu.h"

#include "core/Mng_Game.h"
#include "core/UILocator.h"
#include "economy/Mng_Item.h"
#include "platform/UI.h"
#include "ui/Btn_EachSkill.h"
#include "ui/BossCall.h"
#include "ui/Btn_Galaxy.h"
#include "platform/UIBuild.h"
#include "ui/Controller_FloatMenu.h"
#include "waves/Mng_Wave.h"

namespace ew {

namespace {
constexpr Color kMenu{214, 96, 48, 255};
constexpr Color kAlert{230, 40, 40, 255};
}  // namespace

Prefab HUD_Menu::MakePrefab(Vec2 size, float fontSize) {
    return {"HUD_Menu", [size, fontSize](GameObject& root) {
                auto& area = root.AddComponent<UIElement>();
                area.SetAnchor({0.07f, 0.08f});
                area.sizeDelta = size;
                // Awake looks up "BtnMenu" and "ImgAlert" by name, so a rename here must be made
                // there too.
                auto btn = uibuild::Button(root, "BtnMenu", "강화", {0.5f, 0.5f}, size, kMenu, fontSize);
                btn.button->gameObject().AddComponent<Btn_Galaxy>(BtnName::Btn_Upgrade);
                auto& alert = uibuild::Image(root, "ImgAlert", kAlert, {0.92f, 0.88f}, {26, 26});
                alert.cornerRadius = 13;
                root.AddComponent<HUD_Menu>();
            }};
}

HUD_Menu* HUD_Menu::Instance() { return InstanceOf<HUD_Menu>(); }

void HUD_Menu::Awake() {
    if (GameObject* a = gameObject().FindChild("ImgAlert")) {
        _img_alert = a->GetComponent<UIImage>();
        _img_alert->SetEnabled(false);
    }
    if (GameObject* b = gameObject().FindChild("BtnMenu")) {
        _btn_menu = b->GetComponent<Btn_Galaxy>();
        if (_btn_menu)
            _btn_menu->AddListener([] {
                if (auto* menus = Controller_FloatMenu::Instance()) menus->ChangeCurMenuType(FloatMenuType::Upgrade);
            });
    }
}

// PvP rows and rows without an upgrade button are skipped. If nothing is found the list stays
// empty, and Update searches again next time.
void HUD_Menu::CollectUpgradeButtons() {
    for (auto* row : game().FindObjectsOfType<Btn_EachSkill>(true))
        if (!row->IsPvpSkill() && row->UpgradeButton()) _arr_upgradableSubMenu.push_back(row->UpgradeButton());
}

Item* HUD_Menu::R_autoHunt() {
    // A failed lookup stays null and is tried again on the next call; an item once found is kept.
    if (!_r_autoHunt)
        if (auto* items = Mng_Item::Instance()) _r_autoHunt = items->GetItem(ItemName::AutoHunt);
    return _r_autoHunt;
}

bool HUD_Menu::CheckAlertCondition() const {
    for (auto* b : _arr_upgradableSubMenu)
        if (b && b->Interactable()) return true;
    return false;
}

void HUD_Menu::UpgradeSkillAutomatically() {
    // Each press spends at once and the coin event disables what became
    // unaffordable, so a later button in this pass sees the wallet as it is.
    for (auto* b : _arr_upgradableSubMenu)
        if (b && b->Interactable()) b->FireIfInteractable();
    auto* mg = Mng_Game::Instance();
    auto* wave = Mng_Wave::Instance();
    // After the purchases, a boss trial that was failed is called again, but only in the Field
    // dungeon and with the retrial option on.
    if (mg && mg->_isAutoHuntBossRetrialOn && wave && wave->CurBossTrial() == BossTrial::Failed_So_GrindingMore &&
        wave->CurDungeon() == DungeonName::Field)
        if (auto* bossCall = UILocator::S_bossCall()) bossCall->OnPressed_BtnBossCall();
}

void HUD_Menu::Update() {
    if (_arr_upgradableSubMenu.empty()) CollectUpgradeButtons();
    if (auto* autoHunt = R_autoHunt(); autoHunt && autoHunt->isUnderEffectNow) UpgradeSkillAutomatically();
    // Read after the automatic purchases, so the dot tells what they left pressable.
    const bool alert = CheckAlertCondition();
    // The image is touched only when the answer changes. _alertShown starts false to match the dot
    // that Awake switches off.
    if (alert != _alertShown && _img_alert) {
        _alertShown = alert;
        _img_alert->SetEnabled(alert);
    }
}

}  // namespace ew
