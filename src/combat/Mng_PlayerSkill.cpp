/*
 * Builds the skill controller from the skill tables when the component wakes, keeps its object
 * across scene loads and answers requests for the GrowBody level from it.
 */
#include "combat/Mng_PlayerSkill.h"

#include "core/GameRequests.h"

#include "data/DBLocator.h"
#include "platform/Game.h"

namespace ew {

Mng_PlayerSkill* Mng_PlayerSkill::Instance() { return InstanceOf<Mng_PlayerSkill>(); }

void Mng_PlayerSkill::Awake() {
    _m_skillController = std::make_unique<SkillController>(DBLocator::S_SkillDB());
    // The unit type goes in before InitStatMonitor runs on the same block.
    _m_skillController->M_statMonitor().SetTheUnitType(UnitType::Avatar);
    _m_skillController->InitStatMonitor();
    game().DontDestroyOnLoad(gameObject());
    GameRequests::Of(game()).growBodyLevel.Answer(
        *this, [this] { return _m_skillController->GetCurSkillLvl(SkillName::GrowBody); });
}

}  // namespace ew
