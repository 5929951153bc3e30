#include "waves/Mng_Wave.h"

#include "combat/EachEnemyControl.h"
#include "core/ObserverLocator.h"
#include "platform/Trace.h"
#include "waves/FieldWave.h"

namespace ew {

Mng_Wave* Mng_Wave::Instance() { return InstanceOf<Mng_Wave>(); }

bool Mng_Wave::IsCurBossTrialFirable() const {
    if (_curDungeon == DungeonName::Arena) return _curBossTrial == BossTrial::InCombat_Special;
    return HasAny(_curBossTrial, BossTrial::listFirable);
}

void Mng_Wave::SetCurBossTrial(BossTrial t) {
    _curBossTrial = t;
    ObserverLocator::Instance().ObserverMonitorGeneral().NotifyObserver(ObservableState::BossTrialChange);
}

void Mng_Wave::SetCurDungeon(DungeonName d) {
    _curDungeon = d;
    ObserverLocator::Instance().ObserverMonitorGeneral().NotifyObserver(ObservableState::DungeonChange);
}

void Mng_Wave::SetCurEnemy(EachEnemyControl* e) { curEachEnemyControl = Ref<EachEnemyControl>(e); }

void Mng_Wave::RequestVeryFirstFieldWave() {
    if (auto* f = FieldWave::Instance()) f->RequestFieldWave();
}

void Mng_Wave::StartWaveFromLoadedData() {
    if (auto* f = FieldWave::Instance()) f->RequestFieldWave();
}

void Mng_Wave::OnEnemyDieOrLeave(BossTrial trialState) {
    if (auto* f = FieldWave::Instance()) f->OnEnemyDieOrLeave(trialState);
}

void Mng_Wave::RequestTutorialEnemy() { Trace::Msg("placeholder wave director: no tutorial enemy yet"); }

void Mng_Wave::LeaveDungeon_N_HeadToField() { Trace::Msg("placeholder wave director: already in the field"); }

}  // namespace ew
