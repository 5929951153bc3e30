#pragma once
#include "ui/AutoTouch_QB.h"

namespace ew {

// The hunting aid's button: toggles like the touching aid's, and is shown only
// while the player holds the aid.
class AutoHunt_QB : public AutoTouch_QB {
public:
    static Prefab MakePrefab();
    AutoHunt_QB(Btn_Galaxy* btn, UIImage* gauge, UIImage* icon, UIText* state, UIImage* outline)
        : AutoTouch_QB(btn, gauge, icon, state, outline) {
        _theItemName = ItemName::AutoHunt;
    }

protected:
    void RefreshLook() override;
};

}  // namespace ew
