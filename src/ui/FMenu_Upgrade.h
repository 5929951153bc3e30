#pragma once
#include <vector>

#include "data/Enums.h"
#include "ui/A_FloatMenu.h"

namespace ew {

class Btn_EachSkill;
class StatBoard;

// The upgrade menu: one row per upgradable skill in a column, and the stat
// board beside it, above the HUD's bottom bar.
class FMenu_Upgrade : public A_FloatMenu {
public:
    static Prefab MakePrefab();
    static FMenu_Upgrade* Instance();

    FMenu_Upgrade() { theBtmMenuType = FloatMenuType::Upgrade; }

    // Levels may have changed while it was closed: the stat board, then every caption.
    void RefreshAllMenus() override;

    const std::vector<Btn_EachSkill*>& Rows() const { return _btns_Submenu; }
    Btn_EachSkill* Row(SkillName skillName) const;
    StatBoard* Board() const { return _statBoard; }

    void Awake() override;

private:
    std::vector<Btn_EachSkill*> _btns_Submenu;
    StatBoard* _statBoard = nullptr;
};

}  // namespace ew
