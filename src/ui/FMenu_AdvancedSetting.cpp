/*
 * Builds a framed panel of three buttons and attaches the menu component to its root. The menu
 * does no work itself: two buttons pass the press on to the settings menu, and the third asks the
 * menu controller to switch there.
 */
#include "ui/FMenu_AdvancedSetting.h"

#include "ui/Btn_Galaxy.h"
#include "ui/Controller_FloatMenu.h"
#include "ui/FMenu_Setting.h"
#include "ui/FloatMenuFrame.h"

namespace ew {

Prefab FMenu_AdvancedSetting::MakePrefab() {
    return {"FMenu_AdvancedSetting", [](GameObject& root) {
                auto frame = floatmenu::Build(root, "고급 설정", {700, 300});
                GameObject& p = *frame.panel;
                // The settings menu is looked up at the press; if there is none, the press does
                // nothing.
                floatmenu::MenuButton(p, "BtnScreenRotate", "화면 회전", {0.27f, 0.52f}, {280, 80}).AddListener([] {
                    if (auto* s = FMenu_Setting::Instance()) s->OnPressed_ScreenRotate();
                });
                floatmenu::MenuButton(p, "BtnDeviceChange", "기기 변경", {0.73f, 0.52f}, {280, 80}).AddListener([] {
                    if (auto* s = FMenu_Setting::Instance()) s->OnClick_DeviceChange();
                });
                floatmenu::MenuButton(p, "BtnBack", "설정으로", {0.5f, 0.17f}, {220, 56}, floatmenu::kQuiet, 24)
                    .AddListener([] {
                        if (auto* c = Controller_FloatMenu::Instance()) c->ChangeCurMenuType(FloatMenuType::Setting);
                    });
                root.AddComponent<FMenu_AdvancedSetting>();
            }};
}

}  // namespace ew
