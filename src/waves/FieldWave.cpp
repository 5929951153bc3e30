#include "waves/FieldWave.h"

#include "combat/EachEnemyControl.h"
#include "core/DBLocator.h"
#include "data/UnitDB.h"
#include "platform/Trace.h"
#include "waves/Mng_Wave.h"
#include "waves/WaveDB.h"

namespace ew {

FieldWave* FieldWave::Instance() { return InstanceOf<FieldWave>(); }

void FieldWave::RequestFieldWave() {
    _started = true;
    auto* wave = Mng_Wave::Instance();
    if (wave && wave->HasCurEnemy()) return;
    SpawnMonster();
}

void FieldWave::SpawnMonster() {
    auto* wave = Mng_Wave::Instance();
    if (!wave) return;
    CharSkinName skin = DBLocator::S_waveDB().GetFieldMonster(wave->CurFieldWaveCount());
    const UnitInfo* info = DBLocator::S_unitDB().GetEnemyDBSlot(skin);
    if (!info) {
        Trace::Warning("no monster record for {}", ToString(skin));
        return;
    }
    EachEnemyControl& enemy = EachEnemyControl::Spawn(game(), UnitType::Mob_Normal);
    wave->SetCurEnemy(&enemy);
    enemy.InitEnemy(*info, false);
}

void FieldWave::OnEnemyDieOrLeave(BossTrial) {
    ++_kills;
    if (!_started || _corout_spawn) return;
    _corout_spawn = StartRoutine(SpawnAfterDelay());
}

Routine FieldWave::SpawnAfterDelay() {
    co_await WaitSeconds(kRespawnDelay);
    SpawnMonster();
}

}  // namespace ew
