/*
 * Shows a short notice, or a dungeon wave's welcome line, on a board that a timer or the OK button
 * closes. Awake binds the parts built by the prefab and answers two game requests, one for each
 * kind of notice. The dungeon path looks up its line and then goes through ActivateBoard as well,
 * so text layout, touch handling and timing are decided in one place. The episode and timer
 * handling comes from the base class.
 */
#include "ui/NoCallbackPopup.h"

#include "core/GameRequests.h"
#include "core/Mng_Game.h"
#include "core/UILocator.h"
#include "data/DBLocator.h"
#include "data/WaveDB.h"
#include "platform/Trace.h"
#include "platform/UIBuild.h"

namespace ew {

namespace {
constexpr Color kPanel{44, 36, 60, 235};
constexpr Color kOk{214, 96, 48, 255};
constexpr Vec2 kPanelSize{720, 200};
}  // namespace

Prefab NoCallbackPopup::MakePrefab() {
    return {"NoCallbackPopup", [](GameObject& root) {
                root.AddComponent<UIElement>().StretchToParent();
                auto& board = uibuild::Child(root, "Board");
                board.AddComponent<UIElement>().StretchToParent();
                auto& panel = uibuild::Image(board, "Panel", kPanel, {0.5f, 0.5f}, kPanelSize);
                panel.cornerRadius = 24;
                // The text box is 660 by 160, which leaves 30 units free at each side and 20 above
                // and below.
                auto& text = uibuild::Text(panel.gameObject(), "Text", "", 32, {0.5f, 0.5f},
                                           {kPanelSize.x - 60, kPanelSize.y - 40}, Color::White());
                text.outline = true;
                uibuild::Button(panel.gameObject(), "BtnOK", "확인", {0.5f, 0.2f}, {180, 60}, kOk, 28);
                // Only the child board is switched off, so the root that carries the component
                // stays active.
                board.SetActive(false);
                root.AddComponent<NoCallbackPopup>();
            }};
}

NoCallbackPopup* NoCallbackPopup::Instance() {
    if (auto* p = UILocator::S_noCallbackPopup()) return p;
    return InstanceOf<NoCallbackPopup>();
}

void NoCallbackPopup::Awake() {
    if (GameObject* board = gameObject().FindChild("Board")) {
        _go_board = board;
        // The text and button are looked up under the panel, not the root. A part that is not
        // found leaves its pointer null, and the later uses check for that.
        if (GameObject* panel = board->FindChild("Panel")) {
            _img_panel = panel->GetComponent<UIImage>();
            if (auto* t = panel->FindChild("Text")) _txt_toShow = t->GetComponent<UIText>();
            if ((_go_btnOK = panel->FindChild("BtnOK"))) _btn_OK = _go_btnOK->GetComponent<UIButton>();
        }
    }
    if (_btn_OK) _btn_OK->AddListener([this] { OnPressed_BtnOK(); });
    ListenForBoardEvents();
    GameRequests::Of(game()).dungeonBoard.Answer(*this, [this](DungeonName d, int wave) { ActivateDungeonBoard(d, wave); });
    GameRequests::Of(game()).noticeBoard.Answer(*this, [this](const std::string& text, bool withButton) {
        ActivateBoard(text, withButton);
    });
}

void NoCallbackPopup::ActivateBoard(const std::string& strToShow, bool doYouNeedBtn) {
    // The flag goes up before ShowIfNotInEpisode runs; OnPressed_BtnOK takes it down again.
    _isThisBoardActivated = true;
    if (_txt_toShow) {
        _txt_toShow->SetText(strToShow);
        // With the button the text sits above it; alone it takes the middle.
        _txt_toShow->alignment = doYouNeedBtn ? UIText::Align::UpperCenter : UIText::Align::MiddleCenter;
        _txt_toShow->anchoredPosition = {0, doYouNeedBtn ? 10.0f : 0.0f};
    }
    if (_go_btnOK) _go_btnOK->SetActive(doYouNeedBtn);
    // Only a board with a button holds touches; a bare message must not eat the player's taps.
    if (_img_panel) _img_panel->raycastTarget = doYouNeedBtn;
    if (_go_board) _go_board->SetActive(true);
    // A message shown while another was up gets its own full time.
    auto* mng = Mng_Game::Instance();
    // Fast-forward mode cuts the time from 1.5 to 0.6; without a game manager the longer time
    // applies.
    StartCloseTimer(mng && mng->isFastForwardMode ? 0.6 : 1.5);
    ShowIfNotInEpisode();
}

bool NoCallbackPopup::ActivateDungeonBoard(DungeonName dungeonNameToWelcome, int waveCount) {
    // Without a database the pool stays null, and the call ends in the warning and false.
    const std::vector<DungeonWavePool>* pool =
        DBLocator::Instance() ? DBLocator::S_waveDB().GetDungeonWavePool(dungeonNameToWelcome) : nullptr;
    // Wave counts start at 1; 0 (a dungeon not entered yet) has no welcome line.
    if (!pool || waveCount < 1 || static_cast<std::size_t>(waveCount) > pool->size()) {
        Trace::Warning("no welcome message for {} wave {}", ToString(dungeonNameToWelcome), waveCount);
        return false;
    }
    // The check above makes this index valid: with five waves, wave 1 reads entry 0, wave 5 reads
    // entry 4 and wave 6 is refused. Welcome lines come without a button, so they do not block
    // touches.
    ActivateBoard((*pool)[static_cast<std::size_t>(waveCount - 1)].WelcomeMsg(), false);
    return true;
}

void NoCallbackPopup::OnPressed_BtnOK() {
    // Stopping the timer first keeps a pending close from cutting short a message shown later.
    StopCloseTimer();
    _isThisBoardActivated = false;
    if (_go_board) _go_board->SetActive(false);
}

}  // namespace ew
