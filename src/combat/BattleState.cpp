/*
 * Tells combat when shots count: the arena accepts exactly one trial state, while other dungeons
 * accept whatever shares a flag with listFirable.
 */
#include "combat/BattleState.h"

#include "platform/Trace.h"

namespace ew {

BattleState* BattleState::Instance() { return InstanceOf<BattleState>(); }

bool BattleState::IsCurBossTrialFirable() const {
    if (_curDungeon == DungeonName::Arena) return _curBossTrial == BossTrial::InCombat_Special;
    return HasAny(_curBossTrial, BossTrial::listFirable);
}

void BattleState::OnPlayerDied(bool triedEnough) {
    Trace::Warning("placeholder: nobody ends the arena fight yet (the player died, tried enough: {})", triedEnough);
}

}  // namespace ew
