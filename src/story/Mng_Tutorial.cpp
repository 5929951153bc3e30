#include "story/Mng_Tutorial.h"

#include "combat/Player.h"
#include "platform/Game.h"
#include "platform/Trace.h"
#include "story/Mng_Episode.h"

namespace ew {

Mng_Tutorial* Mng_Tutorial::Instance() { return InstanceOf<Mng_Tutorial>(); }

void Mng_Tutorial::TryFirstEnemyKill() {
    _firstEnemyKillStarted = true;
    Trace::Msg("placeholder tutorial: first-kill step reported done");
    if (auto* player = Player::Instance()) player->ChangePlyerSkin(CharSkinName::Dra_Basic_Baby);
    if (auto* epi = Mng_Episode::Instance()) epi->SetCurGameMode(GameMode_Dragon::CombatMode);
}

}  // namespace ew
