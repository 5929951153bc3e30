#include "combat/BattleState.h"

namespace ew {

BattleState* BattleState::Instance() { return InstanceOf<BattleState>(); }

bool BattleState::IsCurBossTrialFirable() const {
    if (_curDungeon == DungeonName::Arena) return _curBossTrial == BossTrial::InCombat_Special;
    return HasAny(_curBossTrial, BossTrial::listFirable);
}

}  // namespace ew
