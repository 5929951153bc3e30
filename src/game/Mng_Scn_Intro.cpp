/*
 * Picks, one step per frame, the save container the session starts from, then opens the way to the
 * Playground scene. Awake prepares the widgets and ends the process at once on a transferred
 * device. Otherwise Update walks a state machine kept in the bool flags: request the first two
 * containers, wait for both answers, try them in order, then request and await the third. Each
 * choice Update makes ends in Finish, which enables the start button; from there the button
 * handlers take over and ask ScnLoader for the scene.
 */
#include "game/Mng_Scn_Intro.h"

#include <fmt/format.h>

#include "core/GameServicesIdentity.h"
#include "core/Mng_Game.h"
#include "core/ScnLoader.h"
#include "online/PlayCenter.h"
#include "persistence/Loader.h"
#include "platform/Camera.h"
#include "platform/Trace.h"
#include "ui/Mng_UI.h"

namespace ew {

Mng_Scn_Intro::Mng_Scn_Intro(Refs r)
    : _txt_Process(r.process),
      _screenBtn(r.screenBtn),
      userAgreements(r.userAgreements),
      _btnAgree(r.btnAgree),
      _devNewGameBtn(r.devNewGameBtn),
      _devEraseDCFlag(r.devEraseDCFlag) {}

Mng_Scn_Intro* Mng_Scn_Intro::Instance() { return InstanceOf<Mng_Scn_Intro>(); }

void Mng_Scn_Intro::SetProcessText(const char* text) {
    if (_txt_Process) _txt_Process->SetText(text);
}

void Mng_Scn_Intro::Awake() {
    _timeAwaken = game().clock().time;
    if (_screenBtn) {
        // The button stays dead until Finish enables it, so a press cannot leave the scene before
        // a container is chosen.
        _screenBtn->interactable = false;
        _screenBtn->AddListener([this] { OnPressed_Screen(); });
    }
    if (_btnAgree) _btnAgree->AddListener([this] { OnPreesed_BtnAgree(); });
    if (userAgreements) userAgreements->SetActive(false);
    // Narrower than 16:9: show more height rather than cut the sides.
    if (Camera* cam = game().MainCamera(); cam && cam->aspect > 0 && cam->aspect < Mng_UI::MIN_RATIO_FOR_AUTHORED_FRAMING) {
        Trace::Msg("I will cange camerasize and canvas scaler match");
        cam->orthographicSize *= Mng_UI::CameraSizeFactor(cam->aspect, 1.0f);
    }
    const bool dev = Mng_Game::Instance() && Mng_Game::Instance()->isDevMode;
    if (_devNewGameBtn) _devNewGameBtn->SetActive(false);
    if (_devEraseDCFlag) _devEraseDCFlag->SetActive(false);
    if (game().prefs().GetString(Mng_Game::DEVICE_TRANSFERRED, "") == "true") {
        // This device handed its game over to another: it must not be played again.
        SetProcessText("기기 변경이 완료된 기기입니다.\n새로운 기기에서 동일 아이디로 로그인해주세요.");
        if (_devEraseDCFlag) _devEraseDCFlag->SetActive(dev);
        // Ends the process without Finish: the start button stays disabled and LoadResultMessage
        // stays empty, although IsLoadChoiceDone now answers true.
        _isUpdateMethodJobDone = true;
        return;
    }
    if (_devNewGameBtn) _devNewGameBtn->SetActive(dev);
    SetProcessText(fmt::format("{} 접속 중...", PlayCenter::ServiceName).c_str());
}

// Closes the choice, whichever container won or none. The message is kept for LoadResultMessage,
// and the flag set last makes Update return at its first line from the next frame on.
void Mng_Scn_Intro::Finish(const char* text, const char* message) {
    _resultMessage = message;
    EngineLog::Info("{}", message);
    if (auto* mng = Mng_Game::Instance()) mng->M_loader().CompleteLoadProcess();
    if (_screenBtn) _screenBtn->interactable = true;
    SetProcessText(text);
    _isUpdateMethodJobDone = true;
}

void Mng_Scn_Intro::Update() {
    if (_isUpdateMethodJobDone) return;
    const auto* identity = game().FindSingleton<GameServicesIdentity>();
    // While a sign-in component exists and has not settled, nothing is requested; without such a
    // component loading starts right away.
    if (identity && !identity->isSettled) return;
    auto* mng = Mng_Game::Instance();
    if (!mng) return;
    Loader& loader = mng->M_loader();
    const double now = game().clock().time;

    // This pass only sends the requests. The flag keeps them from being sent again, and the
    // answers are looked at on a later frame at the earliest.
    if (!_isFirstAndSecondChoiceLoadRequested) {
        EngineLog::Info("I will prepare 1st and 2nd choice container.");
        loader.PrepareFirstChoiceContainer();
        loader.PrepareSecondChoiceContainer();
        _isFirstAndSecondChoiceLoadRequested = true;
        loader.LoadPvpRecord();
        return;
    }
    // Leaves a developer time to press the new game button before a save is taken. With Awake at
    // 10.0 s, a frame at 10.3 still returns and one at 10.4 goes on and hides the button.
    if (mng->isDevMode && now - _timeAwaken < kDevStartDelaySeconds) return;
    if (_devNewGameBtn) _devNewGameBtn->SetActive(false);

    // Tested ahead of the assignments, so the request wins over a saved record, also while the
    // third container is still awaited.
    if (_isNewGameRequestedByDev) {
        Finish("버튼을 눌러 새 게임을 시작해주세요.", "dev new game is selected.");
        return;
    }
    if (_isFirstAndSecondChoiceLoadChecked) {
        if (!_isThirdChoiceLoadRequested) {
            EngineLog::Info("3rd choice container will be prepared.");
            SetProcessText("서버 데이타 확인 중...");
            _timeThirdLoadRequested = now;
            loader.PrepareThirdChoiceContainer();
            _isThirdChoiceLoadRequested = true;
            return;
        }
        // The wait ends with an answer or after 13 s. Requested at 5.0, a frame at 18.0 still
        // waits and the next one goes on; if nothing can be assigned then, a new game starts.
        if (!loader.GotResponseFromThirdChoiceCont() && now - _timeThirdLoadRequested <= kThirdChoiceWaitSeconds) return;
        EngineLog::Info("3rd choice container prepared or loading time is over.");
        if (loader.AssignThirdChoiceContainer())
            Finish("버튼을 눌러 게임을 시작해주세요.", "Load result : ThirdChoice Container used!");
        else
            Finish("버튼을 눌러 새 게임을 시작해주세요.", "Load result : new game!");
        return;
    }
    // Both answers are needed before either is tried, so a quick second container cannot overtake
    // a slower first one.
    if (!loader.GotResponseFromFirstChoiceCont() || !loader.GotResponseFromSecondChoiceCont()) return;
    EngineLog::Info("1st and 2nd choice container prepared.");
    if (loader.AssignFirstChoiceContainer()) {
        Finish("[복구모드] 버튼을 눌러 게임을 시작해주세요.", "Load result : FirstChoice Container used!");
        return;
    }
    if (loader.AssignSecondChoiceContainer()) {
        Finish("버튼을 눌러 게임을 시작해주세요.", "Load result : SecondChoice Container used!");
        return;
    }
    EngineLog::Info("1st and 2nd choice container is garbage.");
    SetProcessText("서버 데이타 확인 중...");
    // Sends the next frame into the third-choice branch above; the first two containers are not
    // tried again.
    _isFirstAndSecondChoiceLoadChecked = true;
}

// The latch is not reset, so one press counts. If the terms panel opens, the agree button carries
// on from there.
void Mng_Scn_Intro::OnPressed_Screen() {
    if (_isScreenBtnClicked) return;
    _isScreenBtnClicked = true;
    EngineLog::Info("Is Screen Btn Touched");
    if (_screenBtn) _screenBtn->interactable = false;
    CheckAgreementAndMoveScene();
}

// Moves on at once when the terms were agreed before. With the panel shown, the scene change is
// left to OnPreesed_BtnAgree.
void Mng_Scn_Intro::CheckAgreementAndMoveScene() {
    auto* mng = Mng_Game::Instance();
    if (mng && mng->IsTermAgreed) {
        if (auto* loader = ScnLoader::Instance()) loader->MoveScene("Playground");
        return;
    }
    if (userAgreements) {
        userAgreements->SetActive(true);
        return;
    }
    // Without a terms panel there is nothing to agree on: go on.
    OnPreesed_BtnAgree();
}

void Mng_Scn_Intro::OnPreesed_BtnAgree() {
    if (auto* mng = Mng_Game::Instance()) mng->IsTermAgreed = true;
    if (userAgreements) userAgreements->SetActive(false);
    if (auto* loader = ScnLoader::Instance()) loader->MoveScene("Playground");
}

// Only Awake reads this mark here, so the current screen stays as it is until the intro scene
// comes up again.
void Mng_Scn_Intro::OnClick_EraseDCFlag() {
    game().prefs().SetString(Mng_Game::DEVICE_TRANSFERRED, "");
    game().prefs().Save();
}

}  // namespace ew
