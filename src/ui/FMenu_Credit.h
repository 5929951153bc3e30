#pragma once
#include "ui/A_FloatMenu.h"

namespace ew {

class UIText;

// Who made the game, its version, and the way to the studio's other game.
class FMenu_Credit : public A_FloatMenu {
public:
    static constexpr const char* kVersionPrefix = "Ver No. : ";
    static Prefab MakePrefab();

    explicit FMenu_Credit(UIText* txtVersionNo = nullptr) : _txt_VersionNo(txtVersionNo) {
        theBtmMenuType = FloatMenuType::Credit;
    }
    // The version as the game manager has it, with a dot for a flagged player.
    void RefreshAllMenus() override;
    void OnPressed_BtnProjectMarrow();

    UIText* Txt_VersionNo() const { return _txt_VersionNo; }

private:
    UIText* _txt_VersionNo = nullptr;
};

}  // namespace ew
