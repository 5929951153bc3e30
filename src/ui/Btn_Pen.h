#pragma once
#include "ui/Btn_EachSkill.h"

namespace ew {

// The arena penetration row; its followers hear every new level.
class Btn_Pen : public Btn_EachSkill {
public:
    Btn_Pen() : Btn_EachSkill(SkillName::Penetration, true) {}

protected:
    void Addtion_OnPressed_BtnUpgrade() override;
    void Addition_OnPressed_BtnSuperUpgrade() override;

private:
    void Announce();
};

}  // namespace ew
