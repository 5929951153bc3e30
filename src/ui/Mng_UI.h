#pragma once
#include "platform/Game.h"
#include "platform/UI.h"

namespace ew {

// The battle screen's own manager: developer objects only in developer
// builds, the version in a corner, the camera fitted to narrow screens, and
// whether the battlefield was touched this frame.
class Mng_UI : public Component {
public:
    static constexpr float MIN_RATIO_FOR_AUTHORED_FRAMING = 1.76f;

    struct Refs {
        UIText* txtVersion = nullptr;
        GameObject* devSettingMenu = nullptr;
        GameObject* devSuperUpgrade_GR = nullptr;
        GameObject* devSuperUpgrade_AS = nullptr;
        GameObject* devDowngrade_GR = nullptr;
    };
    Mng_UI() = default;
    explicit Mng_UI(const Refs& refs)
        : _txt_Version(refs.txtVersion),
          _go_DevSettingMenu(refs.devSettingMenu),
          _go_DevSuperUpgrade_GR(refs.devSuperUpgrade_GR),
          _go_DevSuperUpgrade_AS(refs.devSuperUpgrade_AS),
          _go_DevDowngrade_GR(refs.devDowngrade_GR) {}
    static Mng_UI* Instance();

    // The factor for the camera's orthographic size on a screen of that shape:
    // 1 from 16:9 (within rounding) and wider, more height shown below it.
    static float CameraSizeFactor(float width, float height);

    bool IsScreenTouched = false;
    bool UIScalerMatchesWidth() const { return _uiScalerMatchesWidth; }

    void OnPressed_BtnWholeScreen();
    void OnPressed_BtnMoney();

    void Awake() override;
    void Update() override;

private:
    void FitCameraToScreen();

    UIText* _txt_Version = nullptr;
    GameObject* _go_DevSettingMenu = nullptr;
    GameObject* _go_DevSuperUpgrade_GR = nullptr;
    GameObject* _go_DevSuperUpgrade_AS = nullptr;
    GameObject* _go_DevDowngrade_GR = nullptr;
    bool _uiScalerMatchesWidth = false;
};

}  // namespace ew
