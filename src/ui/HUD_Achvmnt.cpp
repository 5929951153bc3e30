/*
 * Builds an alert badge on a button and shows it while unclaimed achievement rewards remain. Awake
 * subscribes and then reads the current total once; later totals arrive through OnNotify, and both
 * routes end in RefreshAlert.
 */
#include "ui/HUD_Achvmnt.h"

#include "achievements/AchievementDrawer.h"
#include "core/ObserverLocator.h"
#include "platform/Trace.h"
#include "platform/UI.h"
#include "platform/UIBuild.h"

namespace ew {

HUD_Achvmnt& HUD_Achvmnt::Build(GameObject& button) {
    auto& badge = uibuild::Image(button, "ImgAlert", {228, 44, 44, 255}, {0.92f, 0.88f}, {30, 30});
    badge.cornerRadius = 15;
    auto& mark = uibuild::Text(badge.gameObject(), "TxtAlert", "!", 24, {0.5f, 0.5f}, {30, 30}, Color::White());
    mark.outline = true;
    return button.AddComponent<HUD_Achvmnt>(&badge);
}

// The cards may have loaded their unclaimed rewards before the badge existed.
void HUD_Achvmnt::Awake() {
    ObserverLocator::Instance().TotalNumAchvmntRewardSpared().RegisterAsObserver(this);
    RefreshAlert(AchievementDrawer::S_numTotalRewardSpared());
}

void HUD_Achvmnt::RefreshAlert(int total) {
    // A total of 1 is enough to show the badge; 0 or less hides it.
    _isUnderAlert = total > 0;
    if (_img_alert) _img_alert->gameObject().SetActive(_isUnderAlert);
}

void HUD_Achvmnt::OnNotify(int total, ObservableState state) {
    if (state == ObservableState::TotalNumAchvmntRewardSpared) RefreshAlert(total);
    else Trace::Warning("something wrong");
}

}  // namespace ew
