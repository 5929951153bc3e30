#pragma once
#include <string>

#include "core/IObserver.h"
#include "data/Enums.h"
#include "platform/Game.h"
#include "waves/BossSetting.h"
#include "waves/Helper_FieldCollectable.h"

namespace ew {

class Container_SaveData;
class UnitInfo;

// The open field: normal monsters to each wave's quota, then the wave's
// monster boss or a collectable dragon against the boss clock, and after a
// lost boss the same wave's monsters until the boss is called again.
class FieldWave : public Component, public IObserver<Container_SaveData> {
public:
    static FieldWave* Instance();
    static constexpr double _dalayFor300ms = 0.3;
    static constexpr double _delayFor1500ms = 1.5;

    int CurWaveCount() const { return _curWaveCount; }
    void SetCurWaveCount(int v);
    const BossSetting& CurBossSetting() const { return _curBossSetting; }
    Helper_FieldCollectable& Helper() { return _myHelper_FC; }
    bool IsPreparingBoss() const { return static_cast<bool>(_corout_prepareBossBattle); }

    void RequestTutorialEnemy();
    void RequestEnemy(int waveCount);
    void RequestEnemy(int waveCount, const BossSetting& bossSetting);
    void OnEnemyDieOrLeave(BossTrial trialResult);
    void StopRoutines();
    void OnClearAllWaves() {}

    void Awake() override;
    void OnNotify(Container_SaveData& record, ObservableState state) override;

private:
    void OnEnemyNormalDie();
    void OnEnemyBossDieOrLeave(BossTrial trialResult);
    void RequestBossBattle();
    void CreateNormalEnemy(CharSkinName skin);
    static bool CheckBGChangeCondition(int wave);
    Routine DelayB4NewEnemy(int wave);
    Routine PrepareBossBattle();
    Routine TutorialEnemy();

    int _curWaveCount = 1;
    BossSetting _curBossSetting;
    Helper_FieldCollectable _myHelper_FC;
    RoutineHandle _corout_delayB4NewEnemy, _corout_prepareBossBattle, _corout_tutorial;
    bool isNewRandomBGRequired = false;
    std::string _hintText;  // the next-dragon hint, written again in place on each kill that shows it
};

}  // namespace ew
