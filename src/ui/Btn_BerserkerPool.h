#pragma once
#include "ui/Btn_EachSkill.h"

namespace ew {

// The berserker-pool row: nobody follows its level, so an upgrade adds nothing.
class Btn_BerserkerPool : public Btn_EachSkill {
public:
    Btn_BerserkerPool() : Btn_EachSkill(SkillName::BerserkerPool, false) {}
};

}  // namespace ew
