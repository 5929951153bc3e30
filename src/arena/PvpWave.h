#pragma once
#include <string>

#include "data/Enums.h"
#include "platform/Game.h"

namespace ew {

// The arena's wave controller: one fight against a dragon built from another
// player's resume. The wave director reaches it through requests, since the
// arena sits above the waves.
class PvpWave : public Component {
public:
    static PvpWave* Instance();
    static constexpr double _delayFor700ms = 0.7;

    void Awake() override;

    void EnterArena();
    void OnRequestEnemy(const std::string& enemyBriefInfo);
    void OnEnemyDieOrLeave(BossTrial trialResult);
    void OnGettingReward();
    void StopPvpWaveRoutines();
    void RequestPrepare();
    // Asks the director to leave the arena for the field.
    void OnClearAllWaves();

    bool IsPreparing() const { return static_cast<bool>(_coroutPrepareBossBattle); }

private:
    Routine PrepareBossBattle();
    void ShowEpiB4BossBattle() {}
    void StartBossBattle();
    static std::string PlayerNameTag();

    RoutineHandle _coroutPrepareBossBattle;
};

}  // namespace ew
