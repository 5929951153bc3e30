#include "economy/Mng_Drop.h"

#include "combat/EachEnemyControl.h"
#include "core/DBLocator.h"
#include "economy/DropResult.h"
#include "platform/Game.h"
#include "story/Mng_Tutorial.h"
#include "ui/BossRewardPopup.h"
#include "waves/Mng_Wave.h"
#include "waves/WaveDB.h"

namespace ew {

Mng_Drop* Mng_Drop::Instance() { return InstanceOf<Mng_Drop>(); }

// Until the drop tables exist: a boss leaves its wave's coins, and a dragon
// boss one of its soul pieces; the boss reward board hands them out.
void Mng_Drop::OnEnemyDie(EachEnemyControl& enemy) {
    ++_deaths;
    if (enemy.theUnitType != UnitType::Mob_Boss_Normal && enemy.theUnitType != UnitType::Mob_Boss_Collectable) return;
    DropResult drop;
    auto* wave = Mng_Wave::Instance();
    auto* tut = Mng_Tutorial::Instance();
    const bool hard = tut && tut->IsCompleted(Tut_Goal::MoveToHardMode);
    drop.coin = DBLocator::S_waveDB().GetFieldCoinDropAmount(wave ? wave->CurFieldWaveCount() : 1, hard);
    if (enemy.theUnitType == UnitType::Mob_Boss_Collectable) {
        drop.soulPieceSkin = enemy.skinNameToAttach;
        drop.soulPieces = 1;
    }
    if (auto* popup = BossRewardPopup::Instance()) popup->RequestBossReward(drop);
}

}  // namespace ew
