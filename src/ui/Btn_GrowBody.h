#pragma once
#include "ui/Btn_EachSkill.h"

namespace ew {

// The attack-point row. Its level is the player's main level: the rank menu,
// achievements and the tutorial's level-two step follow it.
class Btn_GrowBody : public Btn_EachSkill {
public:
    Btn_GrowBody() : Btn_EachSkill(SkillName::GrowBody, false) {}

protected:
    void Addtion_OnPressed_BtnUpgrade() override;
    void Addition_OnPressed_BtnSuperUpgrade() override;

private:
    void Announce();
};

}  // namespace ew
