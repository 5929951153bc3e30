#pragma once
#include <memory>

#include "combat/SkillController.h"
#include "platform/Object.h"

namespace ew {

// Owns the player's skill levels for the whole run: a loaded save is applied
// to them in the intro, before the playground and its Player exist.
class Mng_PlayerSkill : public Component {
public:
    static Mng_PlayerSkill* Instance();
    void Awake() override;
    SkillController& Controller() { return *_m_skillController; }

private:
    std::unique_ptr<SkillController> _m_skillController;
};

}  // namespace ew
