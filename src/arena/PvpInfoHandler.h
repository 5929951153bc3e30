#pragma once
#include <memory>

#include "combat/SkillController.h"
#include "combat/StatMonitor.h"
#include "platform/Object.h"

namespace ew {

// Owns the arena opponent's numbers. Opponents cannot be fetched yet, so the
// opponent stays at level 1 with empty socket and pet blocks.
class PvpInfoHandler : public Component {
public:
    static PvpInfoHandler* Instance();
    void Awake() override;
    SkillController& m_skillController() { return *_m_skillController; }
    StatMonitor m_socketStatMonitor{UnitType::Mob_Boss_Collectable};
    StatMonitor m_petStatMonitor{UnitType::Pet};

private:
    std::unique_ptr<SkillController> _m_skillController;
};

}  // namespace ew
