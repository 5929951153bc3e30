#pragma once
#include "ui/Btn_EachSkill.h"

namespace ew {

// The berserker-time row; a bought level is announced, a developer's jump is not.
class Btn_BerserkerDur : public Btn_EachSkill {
public:
    Btn_BerserkerDur() : Btn_EachSkill(SkillName::BerserkerDur, false) {}

protected:
    void Addtion_OnPressed_BtnUpgrade() override;


private:
    void Announce();
};

}  // namespace ew
