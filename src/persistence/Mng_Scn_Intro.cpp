/*
 * Runs the intro screen: the button starts locked, the first update settles on a new game and
 * unlocks it, and the first press then moves to the Playground scene.
 */
#include "persistence/Mng_Scn_Intro.h"

#include "core/ScnLoader.h"
#include "platform/Trace.h"

namespace ew {

Mng_Scn_Intro* Mng_Scn_Intro::Instance() { return InstanceOf<Mng_Scn_Intro>(); }

void Mng_Scn_Intro::Awake() {
    if (_txt_Process) _txt_Process->SetText("구글 플레이 접속 중...");
    if (_screenBtn) {
        // OnPressed_Screen does not check the load choice itself; this lock holds presses back
        // until Update has settled it.
        _screenBtn->interactable = false;
        _screenBtn->AddListener([this] { OnPressed_Screen(); });
    }
}

void Mng_Scn_Intro::Update() {
    if (_isUpdateMethodJobDone) return;
    _isUpdateMethodJobDone = true;
    Trace::Msg("placeholder load choice: sign-in not connected, no readable save, new game");
    EngineLog::Info("Load result : new game!");
    if (_txt_Process) _txt_Process->SetText("버튼을 눌러 새 게임을 시작해주세요.");
    if (_screenBtn) _screenBtn->interactable = true;
}

void Mng_Scn_Intro::OnPressed_Screen() {
    // Set once and never reset, so a second press cannot ask for the scene change again.
    if (_isScreenBtnClicked) return;
    _isScreenBtnClicked = true;
    EngineLog::Info("Is Screen Btn Touched");
    if (_screenBtn) _screenBtn->interactable = false;
    CheckAgreementAndMoveScene();
}

void Mng_Scn_Intro::CheckAgreementAndMoveScene() {
    Trace::Msg("placeholder intro: the terms panel is not in the game yet");
    if (auto* loader = ScnLoader::Instance()) loader->MoveScene("Playground");
}

}  // namespace ew
