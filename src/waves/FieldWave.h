#pragma once
#include "data/Enums.h"
#include "platform/Game.h"

namespace ew {

// The open field. For now it keeps one monster of the first wave on the field:
// a new one arrives shortly after each kill. Quotas, bosses and the wave
// count come with the wave table.
class FieldWave : public Component {
public:
    static FieldWave* Instance();
    static constexpr double kRespawnDelay = 0.6;

    void RequestFieldWave();
    void OnEnemyDieOrLeave(BossTrial trialState);
    int Kills() const { return _kills; }

private:
    void SpawnMonster();
    Routine SpawnAfterDelay();
    RoutineHandle _corout_spawn;
    bool _started = false;
    int _kills = 0;
};

}  // namespace ew
