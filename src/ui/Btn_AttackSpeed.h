#pragma once
#include "ui/Btn_EachSkill.h"

namespace ew {

// The attack-speed row; a bought level is announced, a developer's jump is not.
class Btn_AttackSpeed : public Btn_EachSkill {
public:
    Btn_AttackSpeed() : Btn_EachSkill(SkillName::AttackSpd, false) {}

protected:
    void Addtion_OnPressed_BtnUpgrade() override;


private:
    void Announce();
};

}  // namespace ew
