#pragma once
#include "data/Enums.h"
#include "platform/Game.h"

namespace ew {

class EachEnemyControl;

// The wave director: which place is being played, the state of its boss
// fight and the enemy currently fought. Only the open field's first monsters
// run yet (see FieldWave); places and bosses come with the wave table.
class Mng_Wave : public Component {
public:
    static Mng_Wave* Instance();

    DungeonName CurDungeon() const { return _curDungeon; }
    BossTrial CurBossTrial() const { return _curBossTrial; }
    // Both setters announce every write, also of the same value.
    void SetCurBossTrial(BossTrial t);
    void SetCurDungeon(DungeonName d);
    int CurFieldWaveCount() const { return _curFieldWaveCount; }

    // Whether the dragon may fire (and enemies take hits) in the current state:
    // in the arena only during the special fight, elsewhere in any firing state.
    bool IsCurBossTrialFirable() const;

    // The enemy being fought; reads empty once it is destroyed.
    EachEnemyControl* CurEachEnemyControl() const { return curEachEnemyControl.Get(); }
    bool HasCurEnemy() const { return curEachEnemyControl.Get() != nullptr; }
    void SetCurEnemy(EachEnemyControl* e);

    void RequestVeryFirstFieldWave();
    void StartWaveFromLoadedData();
    void OnEnemyDieOrLeave(BossTrial trialState);
    void RequestTutorialEnemy();
    void LeaveDungeon_N_HeadToField();

private:
    DungeonName _curDungeon = DungeonName::Field;
    BossTrial _curBossTrial = BossTrial::NotMetYet;
    int _curFieldWaveCount = 1;
    Ref<EachEnemyControl> curEachEnemyControl;
};

}  // namespace ew
