#pragma once
#include "platform/Game.h"
#include "platform/UI.h"

namespace ew {

// The player's switch for calling a lost field boss again by itself while
// the automatic upgrades run. The state is the game manager's, for the run.
class AutoHuntBossSwitch : public Component {
public:
    AutoHuntBossSwitch(UIImage* imgBtn, UIText* txtBtn) : _img_Btn(imgBtn), _txt_Btn(txtBtn) {}

    static constexpr Color kOn = Color::White();
    static constexpr Color kOff{150, 150, 150, 255};

    void OnClick();
    void RefreshUI();

    void Awake() override;
    void OnEnable() override;

private:
    UIImage* _img_Btn;
    UIText* _txt_Btn;
};

}  // namespace ew
