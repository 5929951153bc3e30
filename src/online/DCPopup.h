#pragma once
#include <string>

#include "online/DCSaveResult.h"
#include "platform/Game.h"
#include "platform/UI.h"

namespace ew {

// The device-change dialog of the old phone: two warnings the player answers
// by typing a given word, then the upload of the save to the gateway, then its
// result. After a successful upload this machine is locked for good and the
// app ends. The first warning also takes a customer-service code.
class DCPopup : public Component {
public:
    enum class State { NotActivated = 0, Phase_1 = 1, Phase_2 = 2, Phase_3 = 3, Phase_4 = 4 };

    static constexpr const char* kWordPhase1 = "네";
    static constexpr const char* kWordPhase2 = "기기변경";
    static constexpr const char* kCustomerServicePrefix = "mqpLatch";
    static constexpr const char* kPlaceholderPhase1 = "\"네\"라고 입력해주세요";
    static constexpr const char* kPlaceholderPhase2 = "\"기기변경\"이라고 입력해주세요";
    static constexpr const char* kTextRestart = "게임을 재 시작해 주세요.";
    static constexpr float kQuitDelaySeconds = 30;

    static DCPopup* Instance();
    // The body text of an upload's result.
    static std::string ResultText(DCSaveResult result);

    DCPopup();
    void Awake() override;

    void Activate();
    void OnClick_OK();
    void OnClick_Cancel();
    void OnClick_QuitNow();
    void Deactivate();
    void MoveToPhase2();
    void MoveToPhase3();
    void MoveToPhase4(DCSaveResult result);

    State CurState() const { return _curState; }
    int TimesOpened() const { return _timesOpened; }
    const std::string& Phase1Text() const { return _phase1Str; }
    const std::string& Phase2Text() const { return _phase2Str; }
    const std::string& Phase3Text() const { return _phase3Str; }
    const std::string& SuccessText() const { return _strSuccessForAndroid; }
    UIText* ContentText() const { return _r_contentText; }
    UIInputField* InputField() const { return _r_inputField; }
    UIText* Placeholder() const { return _r_inputFieldPlaceholder; }
    UIButton* OKButton() const { return _r_okBtn; }
    UIButton* CancelButton() const { return _r_cancelBtn; }
    UIButton* QuitButton() const { return _r_quitBtn; }
    GameObject* Board() const { return _r_board; }

private:
    Routine QuitAfterDelay(float delay);
    void BuildBoard();
    void ShowInput(const char* placeholder);

    State _curState = State::NotActivated;
    std::string _phase1Str, _phase2Str, _phase3Str, _strSuccessForAndroid;
    GameObject* _r_board = nullptr;
    UIButton* _r_okBtn = nullptr;
    UIButton* _r_cancelBtn = nullptr;
    UIButton* _r_quitBtn = nullptr;
    UIText* _r_contentText = nullptr;
    UIInputField* _r_inputField = nullptr;
    UIText* _r_inputFieldPlaceholder = nullptr;
    int _timesOpened = 0;
};

}  // namespace ew
