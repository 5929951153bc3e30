#pragma once
#include "core/IObserver.h"
#include "platform/Object.h"

namespace ew {

class UIImage;

// The badge on the bar's achievement button: up while any card holds an
// unclaimed reward.
class HUD_Achvmnt : public Component, public IObserver<int> {
public:
    explicit HUD_Achvmnt(UIImage* alert) : _img_alert(alert) {}
    // Puts the badge in the corner of `button` and the alert beside it.
    static HUD_Achvmnt& Build(GameObject& button);

    bool IsUnderAlert() const { return _isUnderAlert; }
    UIImage* ImgAlert() const { return _img_alert; }
    void RefreshAlert(int totalNumAchvmntRewardSpared);
    void OnNotify(int totalNumAchvmntRewardSpared, ObservableState state) override;
    void Awake() override;

private:
    UIImage* _img_alert;
    bool _isUnderAlert = false;
};

}  // namespace ew
