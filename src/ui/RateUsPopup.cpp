/*
 * Builds a modal board with two buttons and opens or closes it through Activate and Deactivate,
 * which keep _isBoardPop in step with the board. The prefab and Awake are tied together by object
 * names: Awake finds the board, panel and buttons under the names MakePrefab gave them, then
 * connects the press handlers. Both buttons and a claimed back key close the board; only OK goes
 * on to set IsRateUsClicked and look up the store page.
 */
#include "ui/RateUsPopup.h"

#include "core/EscapeKeyHandler.h"
#include "core/Mng_Game.h"
#include "core/ObserverLocator.h"
#include "data/ExternalLinks.h"
#include "platform/Trace.h"
#include "ui/RewardPopup.h"
#include "platform/UIBuild.h"

namespace ew {

namespace {
constexpr Color kOK{214, 96, 48, 255};
constexpr Color kNo{120, 120, 130, 255};
constexpr Vec2 kPanelSize{760, 380};
}  // namespace

Prefab RateUsPopup::MakePrefab() {
    return {"RateUsPopup", [](GameObject& root) {
                root.AddComponent<UIElement>().StretchToParent();
                auto& board = uibuild::Child(root, "Board");
                auto& panel = RewardPopup::BuildModalPanel(board, kPanelSize);
                auto& text = uibuild::Text(panel.gameObject(), "Text", kText, 34, {0.5f, 0.62f},
                                           {kPanelSize.x - 60, 190}, Color::White());
                text.outline = true;
                uibuild::Button(panel.gameObject(), "BtnOK", "별점 주기", {0.3f, 0.18f}, {250, 76}, kOK, 30);
                uibuild::Button(panel.gameObject(), "BtnNo", "다음에", {0.7f, 0.18f}, {250, 76}, kNo, 30);
                // Only the board is switched off. The root, which carries the component, is left
                // active so that it can open the board later.
                board.SetActive(false);
                root.AddComponent<RateUsPopup>();
            }};
}

RateUsPopup* RateUsPopup::Instance() { return InstanceOf<RateUsPopup>(); }

void RateUsPopup::Awake() {
    // Mixing the game's seed with a constant starts a separate stream, yet the same game seed
    // still gives the same draws.
    _dice.Seed(game().random().SeedValue() ^ 0x726174657573ull);
    if ((_go_board = gameObject().FindChild("Board")))
        if (GameObject* panel = _go_board->FindChild("Panel")) {
            if (auto* ok = panel->FindChild("BtnOK")) _btn_OK = ok->GetComponent<UIButton>();
            if (auto* no = panel->FindChild("BtnNo")) _btn_No = no->GetComponent<UIButton>();
        }
    if (_btn_OK) _btn_OK->AddListener([this] { OnPressed_btnOK(); });
    if (_btn_No) _btn_No->AddListener([this] { OnPressed_btnNo(); });
    // Once: a second registration would only hear the same back key twice.
    ObserverLocator::Instance().ObserverMonitorGeneral().RegisterAsObserver(this, {ObservableState::BtnEscapeClicked});
}

void RateUsPopup::Activate() {
    _isBoardPop = true;
    if (_go_board) _go_board->SetActive(true);
}

void RateUsPopup::Deactivate() {
    if (_go_board) _go_board->SetActive(false);
    _isBoardPop = false;
}

void RateUsPopup::OnPressed_btnOK() {
    // A press that arrives after the board has closed is ignored, so one showing opens the store
    // page at most once.
    if (!_isBoardPop) return;
    Deactivate();
    if (auto* mng = Mng_Game::Instance()) mng->IsRateUsClicked = true;
    std::string error;
    const std::string store = ExternalLinks::Shipped(&error).review;
    if (store.empty()) Trace::Warning("No address for the store page is configured: {}", error);
    else game().browser().OpenURL(store);
}

void RateUsPopup::OnPressed_btnNo() { Deactivate(); }

void RateUsPopup::OnNotify(ObservableState state) {
    if (state != ObservableState::BtnEscapeClicked) return;
    // The order matters: the back key is claimed only while the board is up, so a hidden popup
    // leaves the press to others.
    if (!_isBoardPop || !EscapeKeyHandler::TryClaimBackKeyPress()) return;
    Deactivate();
}

}  // namespace ew
