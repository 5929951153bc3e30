#include "story/Mng_Tutorial.h"

#include "combat/Player.h"
#include "platform/Game.h"
#include "platform/Trace.h"
#include "story/Mng_Episode.h"
#include "waves/Mng_Wave.h"

namespace ew {

Mng_Tutorial* Mng_Tutorial::Instance() { return InstanceOf<Mng_Tutorial>(); }

void Mng_Tutorial::TryFirstEnemyKill() {
    _firstEnemyKillStarted = true;
    Trace::Msg("placeholder tutorial: first-kill step reported done");
    MarkCompleted(Tut_Goal::KillFirstEnemy);
    if (auto* player = Player::Instance()) player->ChangePlyerSkin(CharSkinName::Dra_Basic_Baby);
    if (auto* epi = Mng_Episode::Instance()) epi->SetCurGameMode(GameMode_Dragon::CombatMode);
    if (auto* wave = Mng_Wave::Instance()) wave->RequestVeryFirstFieldWave();
}

void Mng_Tutorial::OnKillingFirstEnemy() { MarkCompleted(Tut_Goal::KillFirstEnemy); }

}  // namespace ew
