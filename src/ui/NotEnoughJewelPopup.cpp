/*
 * Offers a video ad or a plain close when a request reports too few jewels. Awake binds the two
 * buttons, registers for mode changes and the back key, and answers the request by opening the
 * board. Button presses, the back key and the start of an episode all end in Close, which keeps
 * the open flag and the board's visibility in step.
 */
#include "ui/NotEnoughJewelPopup.h"

#include "core/EscapeKeyHandler.h"
#include "core/GameRequests.h"
#include "core/ObserverLocator.h"
#include "core/UILocator.h"
#include "platform/Trace.h"
#include "story/Mng_Episode.h"
#include "ui/FMenu_WatchADs.h"
#include "ui/RewardPopup.h"
#include "platform/UIBuild.h"

namespace ew {

namespace {
constexpr Color kAd{214, 96, 48, 255};
constexpr Color kNo{120, 120, 130, 255};
constexpr Vec2 kPanelSize{700, 360};
}  // namespace

Prefab NotEnoughJewelPopup::MakePrefab() {
    return {"NotEnoughJewelPopup", [](GameObject& root) {
                root.AddComponent<UIElement>().StretchToParent();
                auto& board = uibuild::Child(root, "Board");
                auto& panel = RewardPopup::BuildModalPanel(board, kPanelSize);
                auto& text = uibuild::Text(panel.gameObject(), "Text", kText, 36, {0.5f, 0.62f},
                                           {kPanelSize.x - 60, 180}, Color::White());
                text.outline = true;
                uibuild::Button(panel.gameObject(), "BtnAD", "광고 보기", {0.3f, 0.18f}, {240, 76}, kAd, 30);
                // On the 700-unit panel the button centres lie at 210 and 490. At 240 wide each,
                // they leave a gap of 40 between them.
                uibuild::Button(panel.gameObject(), "BtnNo", "닫기", {0.7f, 0.18f}, {240, 76}, kNo, 30);
                board.SetActive(false);
                root.AddComponent<NotEnoughJewelPopup>();
            }};
}

NotEnoughJewelPopup* NotEnoughJewelPopup::Instance() {
    if (auto* p = UILocator::S_notEnoughJewelPopup()) return p;
    return InstanceOf<NotEnoughJewelPopup>();
}

void NotEnoughJewelPopup::Awake() {
    // This lookup relies on the panel from RewardPopup::BuildModalPanel being a child named
    // "Panel"; otherwise both buttons stay null and get no listener.
    if ((_go_board = gameObject().FindChild("Board")))
        if (GameObject* panel = _go_board->FindChild("Panel")) {
            if (auto* ad = panel->FindChild("BtnAD")) _btn_AD = ad->GetComponent<UIButton>();
            if (auto* no = panel->FindChild("BtnNo")) _btn_No = no->GetComponent<UIButton>();
        }
    if (_btn_AD) _btn_AD->AddListener([this] { OnPressed_BtnAD(); });
    if (_btn_No) _btn_No->AddListener([this] { OnPressed_BtnNo(); });
    ObserverLocator::Instance().ObserverMonitorGeneral().RegisterAsObserver(
        this, {ObservableState::GameModeChange, ObservableState::BtnEscapeClicked});
    GameRequests::Of(game()).notEnoughJewel.Answer(*this, [this] { ActivateBoard(); });
}

void NotEnoughJewelPopup::ActivateBoard() {
    // Counts every request, even one that comes while the board is already open.
    ++_timesActivated;
    _isBoardPop = true;
    if (_go_board) _go_board->SetActive(true);
}

void NotEnoughJewelPopup::Close() {
    _isBoardPop = false;
    if (_go_board) _go_board->SetActive(false);
}

void NotEnoughJewelPopup::OnPressed_BtnAD() {
    // Close clears this flag, so a second press on the same board cannot request another ad.
    if (!_isBoardPop) return;
    Close();
    FMenu_WatchADs::RequestVideoAd();
}

void NotEnoughJewelPopup::OnPressed_BtnNo() { Close(); }

void NotEnoughJewelPopup::OnNotify(ObservableState state) {
    switch (state) {
        case ObservableState::GameModeChange:
            // Other mode changes leave the popup alone. One closed here is not reopened when the
            // episode ends.
            if (Mng_Episode::IsEpisodeModeNow()) Close();
            break;
        case ObservableState::BtnEscapeClicked: {
            // The order matters: a closed popup returns before trying to claim the key press,
            // which leaves it for another listener. An open popup whose claim fails stays open.
            if (!_isBoardPop || !EscapeKeyHandler::TryClaimBackKeyPress()) return;
            Trace::Msg("I will shut down popup by esc");
            Close();
            break;
        }
        default: break;
    }
}

}  // namespace ew
