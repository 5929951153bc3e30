#pragma once
#include <vector>

#include "data/Enums.h"
#include "platform/Game.h"

namespace ew {

class Btn_EachSkill;
class StatBoard;

// The upgrade menu: one row per upgradable skill in a column, and the stat
// board beside it. Hidden until the HUD's menu button opens it.
class UpgradePanel : public Component {
public:
    static Prefab MakePrefab();
    static UpgradePanel* Instance();

    // Opening refreshes every caption and the stat board, as levels may have
    // changed while it was closed.
    void Show(bool show);
    bool IsShown() const;

    const std::vector<Btn_EachSkill*>& Rows() const { return _rows; }
    Btn_EachSkill* Row(SkillName skillName) const;
    StatBoard* Board() const { return _statBoard; }

    void Awake() override;

private:
    std::vector<Btn_EachSkill*> _rows;
    StatBoard* _statBoard = nullptr;
};

}  // namespace ew
