#pragma once
#include "ui/Btn_EachSkill.h"

namespace ew {

// The arena resistance row; its followers hear every new level.
class Btn_Resi : public Btn_EachSkill {
public:
    Btn_Resi() : Btn_EachSkill(SkillName::Resist, true) {}

protected:
    void Addtion_OnPressed_BtnUpgrade() override;
    void Addition_OnPressed_BtnSuperUpgrade() override;

private:
    void Announce();
};

}  // namespace ew
