#pragma once
#include "data/Enums.h"
#include "platform/Game.h"
#include "platform/Ref.h"

namespace ew {

class EachEnemyControl;

// Where the player fights and how the boss trial stands: the state every
// combat rule consults. The wave director above owns it and writes it, and it
// answers what combat asks of it (a kill to route to the drops, the kill count
// and the next wave; the way back to the field), so combat never includes the
// director.
class BattleState : public Component {
public:
    static BattleState* Instance();

    DungeonName CurDungeon() const { return _curDungeon; }
    BossTrial CurBossTrial() const { return _curBossTrial; }
    // Whether the dragon may fire (and enemies take hits) in the current state:
    // in the arena only during the special fight, elsewhere in any firing state.
    bool IsCurBossTrialFirable() const;
    virtual int CurFieldWaveCount() const = 0;
    virtual int GetWaveCountByDungeon(DungeonName d) const = 0;
    int GetWaveCountOfCurDungeon() const { return GetWaveCountByDungeon(_curDungeon); }

    // The enemy created last; reads empty once it is destroyed.
    EachEnemyControl* CurEachEnemyControl() const { return curEachEnemyControl.Get(); }
    bool HasCurEnemy() const { return curEachEnemyControl.Get() != nullptr; }

    enum class KillKind { Normal, Boss, Tutorial };
    // The player killed this enemy; the director credits, counts and moves on.
    virtual void OnEnemyKilled(EachEnemyControl& enemy, KillKind kind) = 0;
    // The player's dragon lost the arena fight (its hit points ran out, or it
    // gave up): the director hands out the loser's drop (the consolation coin
    // only when `triedEnough`) and ends the fight as JustFailed. Until the
    // director takes it over, the loss is only logged.
    virtual void OnPlayerDied(bool triedEnough);
    virtual void LeaveDungeon_N_HeadToField() = 0;

protected:
    DungeonName _curDungeon = DungeonName::Field;
    BossTrial _curBossTrial = BossTrial::NotMetYet;
    Ref<EachEnemyControl> curEachEnemyControl;
};

}  // namespace ew
