#pragma once
#include "ui/Btn_EachSkill.h"

namespace ew {

// The arena hit-point row; its followers hear every new level.
class Btn_HP : public Btn_EachSkill {
public:
    Btn_HP() : Btn_EachSkill(SkillName::HitPoint, true) {}

protected:
    void Addtion_OnPressed_BtnUpgrade() override;
    void Addition_OnPressed_BtnSuperUpgrade() override;

private:
    void Announce();
};

}  // namespace ew
