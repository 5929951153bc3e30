#pragma once
#include "ui/QuickBtn.h"

namespace ew {

// The touching aid's button: a touch switches the aid on or off, and the ring
// around it shows that it runs.
class AutoTouch_QB : public QuickBtn {
public:
    static Prefab MakePrefab();
    AutoTouch_QB(Btn_Galaxy* btn, UIImage* gauge, UIImage* icon, UIText* state, UIImage* outline)
        : QuickBtn(ItemName::AutoTouch, btn, gauge, icon, state), _img_outLine(outline) {}

    void OnPressed_Btn_UseItem() override;
    // Usable while held; the aid itself is always ready.
    void SetBtnInteractivity(bool interactable) override;

protected:
    void RefreshLook() override;
    UIImage* _img_outLine;
};

}  // namespace ew
