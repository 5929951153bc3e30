/*
 * Builds and runs a popup that is activated with a text and callbacks, then closed by a button or
 * the back key. Both Activate methods set every part that the other may have changed, since one
 * board is used again and again. The back key goes through the same OnPressed methods as the
 * buttons, and _isUp decides whether any of them acts.
 */
#include "ui/TextOnlyPopupBoard.h"

#include "core/EscapeKeyHandler.h"
#include "core/ObserverLocator.h"
#include "platform/UIBuild.h"

namespace ew {

namespace {
constexpr Color kDim{0, 0, 0, 150};
constexpr Color kPanel{250, 246, 236, 255};
constexpr Color kOk{214, 96, 48, 255};
constexpr Color kNo{120, 120, 130, 255};
constexpr Vec2 kBtnSize{220, 84};
}  // namespace

Prefab TextOnlyPopupBoard::MakePrefab() {
    return {"TextOnlyPopupBoard", [](GameObject& root) {
                // A full-screen dim takes every touch, so the board is modal.
                auto& dim = root.AddComponent<UIImage>();
                dim.StretchToParent();
                dim.color = kDim;
                dim.raycastTarget = true;
                auto& panel = uibuild::Image(root, "Panel", kPanel, {0.5f, 0.5f}, {780, 430});
                panel.cornerRadius = 24;
                panel.raycastTarget = true;
                auto& board = uibuild::Text(panel.gameObject(), "Text", "", 36, {0.5f, 0.62f}, {700, 230});
                (void)board;
                uibuild::Button(panel.gameObject(), "BtnDefault", "확인", {0.5f, 0.24f}, kBtnSize, kOk, 34);
                // This anchor mirrors the 0.32 that the two-button layout gives the default
                // button. On the 780-wide panel the centres are about 281 apart, leaving about 61
                // between the 220-wide buttons.
                uibuild::Button(panel.gameObject(), "BtnSpare", "아니요", {0.68f, 0.24f}, kBtnSize, kNo, 34);
                root.AddComponent<TextOnlyPopupBoard>();
            }};
}

// The lookups are unchecked, so the child names must match those in MakePrefab. This has to run
// before either Activate method, as both use the pointers found here.
void TextOnlyPopupBoard::Awake() {
    GameObject* panel = gameObject().FindChild("Panel");
    _txt_board = panel->FindChild("Text")->GetComponent<UIText>();
    GameObject* def = panel->FindChild("BtnDefault");
    GameObject* spare = panel->FindChild("BtnSpare");
    _btn_default = def->GetComponent<UIButton>();
    _img_defaultBtn = def->GetComponent<UIImage>();
    _txt_default = def->FindChild("Caption")->GetComponent<UIText>();
    _btn_spare = spare->GetComponent<UIButton>();
    _img_spareBtn = spare->GetComponent<UIImage>();
    _txt_spare = spare->FindChild("Caption")->GetComponent<UIText>();
    _btn_default->AddListener([this] { OnPressed_btnOK(); });
    _btn_spare->AddListener([this] { OnPressed_btnNo(); });
    ObserverLocator::Instance().ObserverMonitorGeneral().RegisterAsObserver(this, {ObservableState::BtnEscapeClicked});
    gameObject().SetActive(false);
}

void TextOnlyPopupBoard::Show(const std::string& text) {
    _txt_board->SetText(text);
    gameObject().SetActive(true);
    // The selector's TopmostUpBoard relies on this order: it takes the last board that is up.
    gameObject().SetAsLastSibling();
}

void TextOnlyPopupBoard::ActivateOneBtnBoard(const std::string& str, Callback ok) {
    _isUp = true;
    _callbackOK = std::move(ok);
    _callbackNo = nullptr;
    // An earlier two-button use without an OK callback may have left the button disabled.
    _btn_default->interactable = true;
    Show(str);
    // The button and its image hold separate anchors, so both move back from the two-button
    // position.
    _btn_default->SetAnchor({0.5f, 0.24f});
    _img_defaultBtn->SetAnchor({0.5f, 0.24f});
    _txt_default->SetText("확인");
    _btn_spare->gameObject().SetActive(false);
}

void TextOnlyPopupBoard::ActivateTwoBtnBoard(const std::string& str, Callback ok, Callback no) {
    _isUp = true;
    // Read before the move below, which leaves ok in an unspecified state. With no OK callback,
    // only the other button or the back key can answer.
    _btn_default->interactable = static_cast<bool>(ok);
    _callbackOK = std::move(ok);
    _btn_spare->interactable = true;
    _callbackNo = std::move(no);
    Show(str);
    _btn_default->SetAnchor({0.32f, 0.24f});
    _img_defaultBtn->SetAnchor({0.32f, 0.24f});
    _txt_default->SetText("네");
    _btn_spare->gameObject().SetActive(true);
    _txt_spare->SetText("아니요");
}

void TextOnlyPopupBoard::Close() {
    gameObject().SetActive(false);
    _isUp = false;
}

// The callback is taken out before it runs: it may open this very board again.
void TextOnlyPopupBoard::OnPressed_btnOK() {
    // A press after closing does nothing, so one activation runs at most one callback.
    if (!_isUp) return;
    // Closing first makes the board available to the callback; closing afterwards would hide a
    // message the callback had just put on it.
    Close();
    auto cb = std::move(_callbackOK);
    _callbackOK = nullptr;
    _callbackNo = nullptr;
    if (cb) cb();
}

void TextOnlyPopupBoard::OnPressed_btnNo() {
    if (!_isUp) return;
    Close();
    auto cb = std::move(_callbackNo);
    _callbackOK = nullptr;
    _callbackNo = nullptr;
    if (cb) cb();
}

void TextOnlyPopupBoard::OnNotify(ObservableState state) {
    // The claim is tried last, so a board that is down never takes the key press from another.
    if (state != ObservableState::BtnEscapeClicked || !_isUp || !EscapeKeyHandler::TryClaimBackKeyPress()) return;
    // A visible spare button means two choices, and the back key then counts as No; on a
    // one-button board it counts as OK.
    if (_btn_spare->gameObject().ActiveSelf()) OnPressed_btnNo();
    else OnPressed_btnOK();
}

}  // namespace ew
