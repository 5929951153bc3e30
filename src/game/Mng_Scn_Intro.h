#pragma once
#include <string>

#include "platform/Game.h"
#include "platform/UI.h"

namespace ew {

// The intro scene: decides frame by frame which saved record becomes the game
// (customer-service document, the local slots, then the cloud), shows how far
// it got, and lets the player in with the full-screen start button once the
// terms are agreed.
class Mng_Scn_Intro : public Component {
public:
    struct Refs {
        UIText* process = nullptr;
        UIButton* screenBtn = nullptr;
        GameObject* userAgreements = nullptr;  // the terms panel
        UIButton* btnAgree = nullptr;
        GameObject* devNewGameBtn = nullptr;
        GameObject* devEraseDCFlag = nullptr;
    };
    static constexpr double kThirdChoiceWaitSeconds = 13.0;
    static constexpr double kDevStartDelaySeconds = 0.35;

    explicit Mng_Scn_Intro(Refs refs);
    Mng_Scn_Intro(UIText* process, UIButton* screenBtn) : Mng_Scn_Intro(Refs{process, screenBtn}) {}
    static Mng_Scn_Intro* Instance();

    UIText* _txt_Process = nullptr;
    UIButton* _screenBtn = nullptr;
    GameObject* userAgreements = nullptr;
    UIButton* _btnAgree = nullptr;
    GameObject* _devNewGameBtn = nullptr;
    GameObject* _devEraseDCFlag = nullptr;

    void Awake() override;
    void Update() override;
    void OnPressed_Screen();
    void OnPreesed_BtnAgree();
    void OnPressed_BtnNewGame() { _isNewGameRequestedByDev = true; }
    void OnClick_EraseDCFlag();
    void CheckAgreementAndMoveScene();

    bool IsLoadChoiceDone() const { return _isUpdateMethodJobDone; }
    // The engine-log line of the choice made ("Load result : ..."); empty until then.
    const std::string& LoadResultMessage() const { return _resultMessage; }

private:
    void SetProcessText(const char* text);
    void Finish(const char* text, const char* message);

    bool _isScreenBtnClicked = false;
    bool _isNewGameRequestedByDev = false;
    bool _isFirstAndSecondChoiceLoadRequested = false;
    bool _isFirstAndSecondChoiceLoadChecked = false;
    bool _isThirdChoiceLoadRequested = false;
    bool _isUpdateMethodJobDone = false;
    double _timeThirdLoadRequested = 0;
    double _timeAwaken = 0;
    std::string _resultMessage;
};

}  // namespace ew
