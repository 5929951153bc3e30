/*
 * Runs the device-change dialog as a state machine. Activate opens it at Phase_1, the right words
 * given to OnClick_OK lead to Phase_2 and then Phase_3, and the answer to the upload leads to
 * Phase_4. Phase_3 takes no input: the buttons and the field are hidden, and the loading blocker
 * is up until MoveToPhase4 lowers it. Success stores the transfer mark and starts the countdown to
 * the quit, while a failure shows its reason and leaves OK to close the board.
 */
#include "online/DCPopup.h"

#include "core/GameRequests.h"
#include "core/Mng_Game.h"
#include "core/UILocator.h"
#include "online/PlayCenter.h"
#include "platform/Trace.h"
#include "platform/UIBuild.h"

namespace ew {
namespace {

constexpr Color kDim{0, 0, 0, 170};
constexpr Color kPanel{44, 36, 60, 255};
constexpr Color kHint{150, 146, 156, 255};
constexpr Color kOk{214, 96, 48, 255};
constexpr Color kNo{120, 120, 130, 255};
constexpr Vec2 kPanelSize{1040, 640};

// The switch has no default, so a compiler that checks enum switches can point out a result added
// later. The return after it covers values outside the enum.
const char* ResultName(DCSaveResult r) {
    switch (r) {
        case DCSaveResult::Success: return "Success";
        case DCSaveResult::Fail_DangerousSave: return "Fail_DangerousSave";
        case DCSaveResult::Fail_Cheater: return "Fail_Cheater";
        case DCSaveResult::Fail_PlayCenter_Login_Required: return "Fail_PlayCenter_Login_Required";
        case DCSaveResult::Fail_EmptySaveString: return "Fail_EmptySaveString";
        case DCSaveResult::Fail_ServerMaintenance: return "Fail_ServerMaintenance";
        case DCSaveResult::Fail_OthreReasons: return "Fail_OthreReasons";
    }
    return "Unknown";
}

// The text promises 30 seconds, the same figure as kQuitDelaySeconds, so the two have to change
// together.
std::string SuccessTextFor(const std::string& service) {
    return "<size=20><color=yellow>데이타 전송이 성공적으로 완료되었습니다.</color></size>\n\n게임은 30초 후 자동으로 종료 "
           "됩니다.\n\n새로운 기기에서 현재 사용 중인 " + service + " 계정으로 로그인해 주세요.";
}

}  // namespace

// The locator's popup is preferred; the component lookup serves when the locator gives null.
DCPopup* DCPopup::Instance() {
    if (auto* p = UILocator::S_deviceChangePopup()) return p;
    return InstanceOf<DCPopup>();
}

// The texts are put together once, with the service name built in. The words quoted at the end of
// the first and second texts must stay equal to kWordPhase1 and kWordPhase2, because OnClick_OK
// compares the input with those constants.
DCPopup::DCPopup() {
    const std::string service = PlayCenter::ServiceName;
    _phase1Str =
        "<size=20><color=yellow>기기변경을 위한 세이브 데이타 이전 서비스란?</color></size>\n\n현재 사용중인 기기의 세이브 데이타를 "
        "서버로 전송 후\n"
        "동일한 " + service + " 계정을 사용하는 다른 기기로 옮기는 기능입니다.\n\n"
        "- 주의 사항 -\n1. 본 기능을 사용하기 전에 충분한 배터리 상태와 안정적인 인터넷 연결 상태를 확인해 주세요.\n2. 본 기능을 사용하게 "
        "되면 현재 사용 중인 기기내부의 세이브 데이타는 삭제 됩니다.\n3. 현재 사용 중인 기기에선 더 이상 게임 진행이 불가능 해집니다.\n4. "
        "세이브 데이타 전송이 완료되면 기기의 세이브 데이타는 삭제되며 게임은 자동으로 종료됩니다.\n5. 세이브 데이타 전송 중 게임을 종료하거나 "
        "인터넷 연결이 끊기면 데이타 이전이 안 될 수 있습니다.\n\n주의 사항을 확인 하신 후 아래에 \"네\"라고 입력해 주신후 확인을 눌러주세요.";
    _phase2Str =
        "<size=20><color=yellow>본 기능을 사용하시면 현재 기기의 세이브 데이타는 삭제되며 다시 되돌릴 수 없습니다.</color></size>\n\n정말 "
        "세이브 데이타 이전을 원하신다면 아래의 주의사항을 다시 한번 확인해 주세요.\n- 주의 사항 -\n1. 본 기능을 사용하기전에 충분한 배터리 "
        "상태와 안정적인 인터넷 연결 상태를 확인해 주세요.\n2. 본 기능을 사용하게 되면 현재 사용 중인 기기의 세이브 데이타는 삭제 됩니다.\n3. "
        "현재 사용 중인 기기에선 더 이상 게임 진행이 불가능 해집니다.\n4. 세이브 데이타 전송이 완료되면 기기의 세이브 데이타는 삭제되며 게임은 "
        "자동으로 종료됩니다.\n5. 세이브 데이타 전송 중 게임을 종료하거나 인터넷 연결이 끊기면 데이타 이전이 안될 수 있습니다.\n\n주의 사항을 "
        "확인 하신 후 아래에 \"기기변경\"이라고 입력해 주신후 확인을 눌러주세요.";
    _phase3Str =
        "<size=20>세이브 데이타 전송 중...</size>\n\n데이타 전송이 완료되면 게임은 자동으로 종료 됩니다.\n데이타 전송 중 게임을 종료하거나 "
        "인터넷 연결을 끊지 마세요.\n\n데이타 전송이 완료되면 새로운 기기에서 현재 사용 중인 " + service + " 계정으로 로그인해 주세요.";
    _strSuccessForAndroid = SuccessTextFor(service);
}

std::string DCPopup::ResultText(DCSaveResult result) {
    switch (result) {
        case DCSaveResult::Success: return SuccessTextFor(PlayCenter::ServiceName);
        case DCSaveResult::Fail_DangerousSave:
            return "유저의 레벨 너무 낮거나 세이브 데이타에 이상이 있습니다.\n네트워크 상태 확인 후 다시 신청해주세요";
        case DCSaveResult::Fail_Cheater: return "보안 상의 문제로 인하여 기기 이전 서비스가 불가능합니다.";
        case DCSaveResult::Fail_PlayCenter_Login_Required:
            return std::string(PlayCenter::ServiceName) + " 로그인이 필요한 서비스입니다.";
        case DCSaveResult::Fail_EmptySaveString:
            return "세이브 데이타 작성에 실패 하였습니다.\n게임 진행 후 나중에 다시 신청해주세요.";
        case DCSaveResult::Fail_ServerMaintenance: return "서버 점검 중입니다.\n나중에 다시 신청해주세요.";
        // Shares the general failure text below with values outside the enum.
        case DCSaveResult::Fail_OthreReasons: break;
    }
    return "기기변경 신청이 실패 하었습니다.\n네트워크 상태 확인 후 나중에 다시 신청해주세요.";
}

void DCPopup::Awake() { BuildBoard(); }

void DCPopup::BuildBoard() {
    GameObject& root = gameObject();
    // Over the menus and the notices; the loading blocker still covers it.
    if (!root.GetComponent<UICanvas>()) root.AddComponent<UICanvas>().sortOrder = 120;
    if (!root.GetComponent<UIElement>()) root.AddComponent<UIElement>().StretchToParent();
    auto [board, panel] = uibuild::Modal(root, kDim, kPanel, kPanelSize);
    _r_board = board;
    GameObject& panelObj = *panel;

    _r_contentText = &uibuild::Text(panelObj, "Content", "", 19, {0.5f, 0.6f}, {kPanelSize.x - 70, 440}, Color::White());
    _r_contentText->alignment = UIText::Align::MiddleCenter;
    auto input = uibuild::InputField(panelObj, {0.5f, 0.17f}, {420, 64}, 60, "", 26, kHint);
    _r_inputField = input.field;
    _r_inputFieldPlaceholder = input.placeholder;
    // Ending the edit counts as pressing OK. If a button press follows for the same entry, it
    // finds the field already emptied by the first call, and an empty input matches neither word,
    // so one entry advances one phase at most.
    _r_inputField->onEndEdit = [this](const std::string&) { OnClick_OK(); };
    _r_okBtn = uibuild::Button(panelObj, "BtnOK", "확인", {0.16f, 0.17f}, {200, 70}, kOk, 30).button;
    _r_okBtn->AddListener([this] { OnClick_OK(); });
    _r_cancelBtn = uibuild::Button(panelObj, "BtnCancel", "취소", {0.84f, 0.17f}, {200, 70}, kNo, 30).button;
    _r_cancelBtn->AddListener([this] { OnClick_Cancel(); });
    // Quit nearly shares its place with the input field. They do not meet, because Quit appears
    // only after a successful upload, when the field is hidden.
    _r_quitBtn = uibuild::Button(panelObj, "BtnQuit", "지금 종료", {0.5f, 0.12f}, {260, 70}, kOk, 30).button;
    _r_quitBtn->AddListener([this] { OnClick_QuitNow(); });
    _r_board->SetActive(false);
}

void DCPopup::ShowInput(const char* placeholder) {
    if (!_r_inputField) return;
    // MoveToPhase3 hides the field, so a later opening has to switch it on again.
    _r_inputField->gameObject().SetActive(true);
    _r_inputField->SetText("");
    _r_inputField->SetFocused(true);
    if (_r_inputFieldPlaceholder) {
        _r_inputFieldPlaceholder->SetText(placeholder);
        _r_inputFieldPlaceholder->gameObject().SetActive(true);
    }
}

void DCPopup::Activate() {
    // A call while the dialog is open is ignored, so it cannot throw a running upload or its
    // result back to Phase_1.
    if (_curState != State::NotActivated) return;
    ++_timesOpened;
    _curState = State::Phase_1;
    if (_r_board) _r_board->SetActive(true);
    if (_r_contentText) _r_contentText->SetText(_phase1Str);
    ShowInput(kPlaceholderPhase1);
    // A run that ended in failure leaves Cancel hidden, so the buttons are set afresh at each
    // opening.
    if (_r_okBtn) _r_okBtn->gameObject().SetActive(true);
    if (_r_cancelBtn) _r_cancelBtn->gameObject().SetActive(true);
    if (_r_quitBtn) _r_quitBtn->gameObject().SetActive(false);
}

void DCPopup::OnClick_OK() {
    std::string input;
    if (_r_inputField) {
        // The entry is taken and cleared before it is judged: a wrong word leaves the phase as it
        // was, with an empty field and the hint back.
        input = uibuild::TrimBlanks(_r_inputField->Text());
        _r_inputField->SetText("");
    }
    if (_r_inputFieldPlaceholder && _r_inputField && _r_inputField->gameObject().ActiveSelf())
        _r_inputFieldPlaceholder->gameObject().SetActive(true);
    switch (_curState) {
        case State::Phase_4: Deactivate(); break;
        case State::Phase_2:
            if (input == kWordPhase2) MoveToPhase3();
            break;
        case State::Phase_1:
            if (input == kWordPhase1) {
                MoveToPhase2();
            } else if (input.starts_with(kCustomerServicePrefix)) {
                // The whole entry is handed on, prefix included.
                Trace::Msg("a customer-service code was entered : {}", input);
                if (!GameRequests::Of(game()).documentToLoadNextStart.Raise(input))
                    Trace::Warning("nobody keeps the document to load at the next start");
                // Closed before the notice is raised, because this canvas is sorted above the
                // notices and would cover it.
                Deactivate();
                GameRequests::Of(game()).noticeBoard.Raise(kTextRestart, true);
            }
            break;
        default: break;
    }
}

void DCPopup::MoveToPhase2() {
    if (_curState != State::Phase_1) return;
    _curState = State::Phase_2;
    if (_r_contentText) _r_contentText->SetText(_phase2Str);
    ShowInput(kPlaceholderPhase2);
}

void DCPopup::MoveToPhase3() {
    if (_curState != State::Phase_2) return;
    // The phase must change before the upload is asked for. An answer given inside Ask would
    // otherwise be dropped by the check in MoveToPhase4, and the blocker would stay up.
    _curState = State::Phase_3;
    if (_r_contentText) _r_contentText->SetText(_phase3Str);
    if (_r_inputField) {
        _r_inputField->SetFocused(false);
        _r_inputField->gameObject().SetActive(false);
    }
    for (UIButton* b : {_r_okBtn, _r_cancelBtn, _r_quitBtn})
        if (b) b->gameObject().SetActive(false);
    GameRequests& requests = GameRequests::Of(game());
    // The blocker goes up before the upload, whose refusal may answer at once.
    requests.loadingBlocker.Raise(true);
    const auto sent = requests.deviceChangeSave.Ask([this](DCSaveResult r) { MoveToPhase4(r); });
    // With no result from Ask nobody took the request and no answer will come, so the failure is
    // delivered by hand to lower the blocker and show a text.
    if (!sent.has_value()) {
        Trace::Warning("nobody uploads the device-change save");
        MoveToPhase4(DCSaveResult::Fail_OthreReasons);
    }
}

void DCPopup::MoveToPhase4(DCSaveResult result) {
    EngineLog::Info("DC Save Result : {}", ResultName(result));
    // Only the first answer of a running upload counts; a repeated one finds Phase_4 and is merely
    // logged.
    if (_curState != State::Phase_3) return;
    _curState = State::Phase_4;
    GameRequests::Of(game()).loadingBlocker.Raise(false);
    if (result == DCSaveResult::Success) {
        if (_r_contentText) _r_contentText->SetText(_strSuccessForAndroid);
        PrefStore& prefs = game().prefs();
        // The mark is set for Success alone, so a failed upload leaves this device usable. It is
        // saved now, ahead of the countdown, and does not depend on how the app ends.
        prefs.SetString(Mng_Game::DEVICE_TRANSFERRED, "true");
        if (!prefs.Save()) EngineLog::Error("the device lock could not be written to storage");
        StartRoutine(QuitAfterDelay(kQuitDelaySeconds));
        // OK stays hidden after a success, leaving the player only the choice to quit now or wait.
        if (_r_quitBtn) _r_quitBtn->gameObject().SetActive(true);
    } else {
        if (_r_contentText) _r_contentText->SetText(ResultText(result));
        if (_r_okBtn) _r_okBtn->gameObject().SetActive(true);
    }
}

void DCPopup::OnClick_QuitNow() {
    if (_curState != State::Phase_4) return;
    EngineLog::Info("Game would quit in real device.");
    game().Quit();
}

// The phase is not looked at again after the wait, so closing the board does not call off the
// quit.
Routine DCPopup::QuitAfterDelay(float delay) {
    co_await WaitSeconds(delay);
    EngineLog::Info("Game would Quit in real device");
    game().Quit();
}

void DCPopup::OnClick_Cancel() { Deactivate(); }

void DCPopup::Deactivate() {
    // The phase is reset first, so an OK set off by the field losing focus would match no phase.
    // The next Activate starts from the first warning again.
    _curState = State::NotActivated;
    if (_r_inputField) _r_inputField->SetFocused(false);
    if (_r_board) _r_board->SetActive(false);
}

}  // namespace ew
