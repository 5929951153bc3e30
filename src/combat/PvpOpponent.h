#pragma once
#include <memory>

#include "combat/SkillController.h"
#include "combat/StatMonitor.h"
#include "platform/Object.h"

namespace ew {

// The arena opponent's numbers as the damage rules read them; the arena's
// info handler owns and fills them.
class PvpOpponent : public Component {
public:
    static PvpOpponent* Instance();
    SkillController& m_skillController() { return *_m_skillController; }
    StatMonitor m_socketStatMonitor{UnitType::Mob_Boss_Collectable};
    StatMonitor m_petStatMonitor{UnitType::Pet};

protected:
    std::unique_ptr<SkillController> _m_skillController;
};

}  // namespace ew
