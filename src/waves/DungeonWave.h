#pragma once
#include <string>

#include "data/Enums.h"
#include "data/WaveRecord.h"
#include "platform/Game.h"
#include "waves/BossSetting.h"

namespace ew {

// A story dungeon: one dragon boss per wave, in the dungeon table's order,
// each against the clock. Episodes interrupt the first meeting with a
// dungeon's last boss and a few special bosses; a lost battle offers a retry
// for jewels; the last wave's reward marks the dungeon cleared and takes the
// player back to the field. Lives on the wave director's object.
class DungeonWave : public Component {
public:
    static DungeonWave* Instance();
    static constexpr double _delayFor700ms = 0.7;
    static constexpr int kMinRetrialFee = 10;
    // The question after a lost battle: without the jewels for a retry, and with them.
    static constexpr const char* kRetryQuestion = "재도전 하시겠습니까?";
    static std::string RetryQuestionForJewels(int fee);

    int CurWaveCount() const { return _curWaveCount; }
    // Announces a change of value.
    void SetCurWaveCount(int v);
    const BossSetting& CurBossSetting() const { return _curBossSetting; }
    bool IsPreparingBoss() const { return static_cast<bool>(_coroutPrepareBossBattle); }
    const WaveRecord& RetrialCondition() const { return _retrialCondtion; }

    void RequestEnemy(int waveCount);
    void OnEnemyDieOrLeave(BossTrial trialResult);
    void OnClearAllWaves();
    void StopRoutines();

    void ShowPopupAfterFailure();
    void RetryWithJewel();
    int CalcRetrialFee() const;
    bool CheckRetrialCondtion() const;

    // The sub-number of the episode that introduces a dungeon's last boss; none for bosses without one.
    static int LastBossEpiSubNum(CharSkinName boss);

private:
    Routine PrepareBossBattle();
    void ShowEpiB4BossBattle(CharSkinName boss);
    void StartBossBattle();
    static void LeaveForField();

    int _curWaveCount = 0;
    BossSetting _curBossSetting;
    WaveRecord _retrialCondtion;
    RoutineHandle _coroutPrepareBossBattle;
};

}  // namespace ew
