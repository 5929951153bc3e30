#pragma once
#include "platform/Game.h"

namespace ew {

class UIButton;
class UIText;

// The title screen laid out as a scene editor would: title, progress and
// loading texts, the whole screen as the start button, the terms panel over
// everything and the developer shortcuts. The intro's manager gets the parts.
struct IntroScreen {
    UIText* process = nullptr;
    UIText* loading = nullptr;
    UIButton* screenBtn = nullptr;
    GameObject* userAgreements = nullptr;
    UIButton* btnAgree = nullptr;
    UIButton* devNewGameBtn = nullptr;
    UIButton* devEraseDCFlag = nullptr;

    static IntroScreen Build(Game& game);
};

}  // namespace ew
