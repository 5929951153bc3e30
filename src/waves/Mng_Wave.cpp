#include "waves/Mng_Wave.h"

#include "platform/Game.h"

namespace ew {

Mng_Wave* Mng_Wave::Instance() { return InstanceOf<Mng_Wave>(); }

bool Mng_Wave::IsCurBossTrialFirable() const {
    if (_curDungeon == DungeonName::Arena) return _curBossTrial == BossTrial::InCombat_Special;
    return HasAny(_curBossTrial, BossTrial::listFirable);
}

}  // namespace ew
