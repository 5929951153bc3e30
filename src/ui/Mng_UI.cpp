#include "ui/Mng_UI.h"

#include "core/Mng_Game.h"
#include "economy/UserProperty.h"
#include "platform/Camera.h"
#include "platform/Trace.h"

namespace ew {

Mng_UI* Mng_UI::Instance() { return InstanceOf<Mng_UI>(); }

float Mng_UI::CameraSizeFactor(float width, float height) {
    if (!(width > 0) || !(height > 0) || width / height >= MIN_RATIO_FOR_AUTHORED_FRAMING) return 1.0f;
    // The authored framing is 16:9 (9 × 0.0625 = 9/16).
    return height / (width * 9.0f * 0.0625f);
}

void Mng_UI::Awake() {
    auto* mg = Mng_Game::Instance();
    const bool dev = mg && mg->isDevMode;
    for (GameObject* go : {_go_DevSettingMenu, _go_DevSuperUpgrade_GR, _go_DevSuperUpgrade_AS, _go_DevDowngrade_GR})
        if (go) go->SetActive(dev);
    if (_txt_Version && mg) {
        const bool flagged = mg->Guard().IsFlagged();
        _txt_Version->SetText("Ver." + mg->m_version.ToString() + (flagged ? "." : ""));
    }
    FitCameraToScreen();
}

// The camera's aspect is the screen's shape, as the host reports it.
void Mng_UI::FitCameraToScreen() {
    Camera* cam = game().MainCamera();
    if (!cam || !(cam->aspect > 0) || cam->aspect >= MIN_RATIO_FOR_AUTHORED_FRAMING) return;
    Trace::Msg("I will cange camerasize and canvas scaler match");
    cam->orthographicSize *= CameraSizeFactor(cam->aspect, 1.0f);
    _uiScalerMatchesWidth = true;
}

// Touches that no button took landed on the battlefield, which is the
// whole-screen touch area under every button.
void Mng_UI::Update() {
    IsScreenTouched = false;
    if (game().input().FieldTouchCount() > 0) OnPressed_BtnWholeScreen();
}

void Mng_UI::OnPressed_BtnWholeScreen() { IsScreenTouched = true; }

void Mng_UI::OnPressed_BtnMoney() {
    auto* up = UserProperty::Instance();
    if (!up) return;
    up->AddCoin(1'000'000'000'000'000);
    up->AddBattleCoin(1'000'000);
}

}  // namespace ew
