#pragma once
#include "platform/Game.h"
#include "platform/UI.h"

namespace ew {

// The intro scene: decides which save becomes the game, then lets the player
// in with the full-screen start button. Saves cannot be read yet, so the
// choice settles at once on a new game.
class Mng_Scn_Intro : public Component {
public:
    Mng_Scn_Intro(UIText* process, UIButton* screenBtn) : _txt_Process(process), _screenBtn(screenBtn) {}
    static Mng_Scn_Intro* Instance();

    UIText* _txt_Process = nullptr;
    UIButton* _screenBtn = nullptr;

    void Awake() override;
    void Update() override;
    void OnPressed_Screen();
    void CheckAgreementAndMoveScene();
    bool IsLoadChoiceDone() const { return _isUpdateMethodJobDone; }

private:
    bool _isScreenBtnClicked = false;
    bool _isUpdateMethodJobDone = false;
};

}  // namespace ew
