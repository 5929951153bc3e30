/*
 * Builds the arena panel, a column of buttons on the left and two pages sharing the area on the
 * right, and runs it. The prefab lays out the named objects first and adds the menu last, so that
 * Awake can find the buttons and pages by name and wire them. From then on the tabs go through
 * SwitchSubmenu, which leaves one page showing. The challenge button takes the fee and asks for an
 * opponent, and the leave button hands over to the wave manager.
 */
#include "ui/FMenu_Pvp.h"

#include "arena/PvpInfoHandler.h"
#include "core/UILocator.h"
#include "data/WaveDB.h"
#include "economy/UserProperty.h"
#include "platform/Trace.h"
#include "platform/UI.h"
#include "ui/Blocker.h"
#include "ui/Btn_Galaxy.h"
#include "ui/FloatMenuFrame.h"
#include "ui/LvlupPvpView.h"
#include "ui/RecordPvpView.h"
#include "platform/UIBuild.h"
#include "waves/Mng_Wave.h"

namespace ew {

namespace {
constexpr Vec2 kPanelSize = floatmenu::kWideSize;
constexpr float kHeader = 60;
constexpr float kColumn = 220;  // the buttons' column on the left
constexpr Color kTab{110, 96, 80, 255};
constexpr Color kTabOn{214, 160, 60, 255};

struct Tab {
    const char* name;
    const char* caption;
};
// The order matters: entry i opens the page at index i of the list that Awake fills.
constexpr Tab kTabs[] = {{"BtnTabRecord", "전투 기록"}, {"BtnTabUpgrade", "투기장 강화"}};
}  // namespace

Prefab FMenu_Pvp::MakePrefab() {
    return {"FMenu_Pvp", [](GameObject& root) {
                floatmenu::WidePanel(root);
                const float headY = 1 - kHeader / 2 / kPanelSize.y;
                auto& title = uibuild::Text(root, "TxtTitle", "투기장", 32, {0.5f, headY}, {400, kHeader}, Color::White());
                title.outline = true;
                // Half the column plus a margin of 10 puts the button centres 120 units from the
                // left edge, here as a fraction of the panel's width.
                const float colX = (kColumn / 2 + 10) / kPanelSize.x;
                auto challenge = uibuild::Button(root, "BtnChallenge", "대전 시작", {colX, 0.80f}, {200, 96},
                                                 floatmenu::kAccent, 30);
                challenge.caption->anchoredPosition = {0, 14};
                auto& fee = uibuild::Text(challenge.button->gameObject(), "TxtFee",
                                          "루비 " + std::to_string(WaveDB::GetPvpBattleFee()) + "개", 24, {0.5f, 0.5f},
                                          {180, 30}, {255, 236, 200, 255});
                fee.anchoredPosition = {10, -22};
                auto& jewel = uibuild::Image(challenge.button->gameObject(), "ImgJewel", Color::White(), {0.5f, 0.5f}, {28, 28});
                jewel.sprite = "icon_jewel";
                jewel.anchoredPosition = {-52, -22};
                // Awake looks for this component on the named object; without it the press would
                // not be wired.
                challenge.button->gameObject().AddComponent<Btn_Galaxy>();
                // Each tab sits 0.14 below the one before: 0.58 for the first, 0.44 for the
                // second.
                for (std::size_t i = 0; i < std::size(kTabs); ++i)
                    floatmenu::MenuButton(root, kTabs[i].name, kTabs[i].caption, {colX, 0.58f - 0.14f * static_cast<float>(i)},
                                          {200, 64}, kTab, 26);
                floatmenu::MenuButton(root, "BtnLeave", "투기장 나가기", {colX, 0.10f}, {200, 64}, floatmenu::kQuiet, 26);

                // The centre of what the column and the header leave free. Were the panel 1000 by
                // 500, x would be (220 + 390) / 1000 = 0.61 and y would be 440 / 2 / 500 = 0.44.
                const Vec2 pageAnchor{(kColumn + (kPanelSize.x - kColumn) / 2) / kPanelSize.x,
                                      (kPanelSize.y - kHeader) / 2 / kPanelSize.y};
                // Built hidden: a page draws itself when it is first shown.
                for (const Prefab& page : {RecordPvpView::MakePrefab(), LvlupPvpView::MakePrefab()}) {
                    GameObject& obj = root.game().CreateObject(page.name, &root);
                    obj.SetActive(false);
                    page.build(obj);
                    if (auto* e = obj.GetComponent<UIElement>()) e->SetAnchor(pageAnchor);
                }
                root.AddComponent<FMenu_Pvp>();
            }};
}

FMenu_Pvp* FMenu_Pvp::Instance() {
    if (auto* m = UILocator::S_fMenuPvp()) return m;
    return InstanceOf<FMenu_Pvp>();
}

void FMenu_Pvp::Awake() {
    GameObject& root = gameObject();
    auto galaxyOf = [&root](const char* name) -> Btn_Galaxy* {
        GameObject* c = root.FindChild(name);
        return c ? c->GetComponent<Btn_Galaxy>() : nullptr;
    };
    _btn_challenge = galaxyOf("BtnChallenge");
    _btn_leave = galaxyOf("BtnLeave");
    if (_btn_challenge) _btn_challenge->AddListener([this] { OnPressed_BtnChallenge(); });
    if (_btn_leave) _btn_leave->AddListener([this] { OnPressed_BtnLeaveArena(); });
    for (const char* page : {"RecordPvpView", "LvlupPvpView"})
        if (GameObject* p = root.FindChild(page)) _submenus.push_back(p);
    for (std::size_t i = 0; i < std::size(kTabs) && i < _submenus.size(); ++i) {
        Btn_Galaxy* tab = galaxyOf(kTabs[i].name);
        // Stored even when null, so that index i means the same page in both lists; SwitchSubmenu
        // pairs them by index and skips the null.
        _tabs.push_back(tab);
        if (tab) tab->AddListener([this, page = _submenus[i]] { SwitchSubmenu(*page); });
    }
}

// Closing does not touch the pages here, so their own active flags remember which one was showing.
// On opening, a page still flagged active is kept, and the first page is chosen only when none is.
void FMenu_Pvp::ActivateMenu(bool willActivate) {
    A_FloatMenu::ActivateMenu(willActivate);
    if (!willActivate || _submenus.empty()) return;
    for (GameObject* page : _submenus)
        if (page->ActiveSelf()) return;
    SwitchSubmenu(*_submenus.front());
}

// Expects one of the pages in _submenus. With some other object, all the listed pages would be
// hidden and no tab would be highlighted.
void FMenu_Pvp::SwitchSubmenu(GameObject& submenu) {
    // Hidden first, so the page that opens draws itself with the others gone.
    for (GameObject* page : _submenus)
        if (page != &submenu) page->SetActive(false);
    submenu.SetActive(true);
    for (std::size_t i = 0; i < _tabs.size(); ++i)
        if (_tabs[i])
            if (auto* img = _tabs[i]->gameObject().GetComponent<UIImage>())
                img->color = _submenus[i] == &submenu ? kTabOn : kTab;
}

// The payment decides everything: without a wallet, or when it refuses the fee, the method returns
// before the blocker, the revenge mark or the request is touched. The fee is therefore already
// spent when the search for an opponent begins.
void FMenu_Pvp::OnPressed_BtnChallenge() {
    auto* wallet = UserProperty::Instance();
    // The wallet shows the not-enough-jewel board itself when it refuses.
    if (!wallet || !wallet->TrySpendJewel(WaveDB::GetPvpBattleFee())) return;
    if (auto* blocker = Blocker::Instance()) blocker->WaitPvpOpponent();
    Trace::Msg("{}", kSearchLog);
    // Cleared before the fetch starts: this battle is an ordinary one.
    if (auto* record = RecordPvpView::Instance()) record->SetWasRevengeBattle(false);
    if (auto* handler = PvpInfoHandler::Instance()) handler->RequestCandidate();
    else Trace::Warning("no arena opponent handler: nobody fetches the opponent");
}

void FMenu_Pvp::OnPressed_BtnLeaveArena() {
    // A press does something only while the current dungeon is the arena; elsewhere, or with no
    // wave manager, it is ignored.
    auto* wave = Mng_Wave::Instance();
    if (wave && wave->CurDungeon() == DungeonName::Arena) wave->LeavePvp_N_HeadToField();
}

}  // namespace ew
