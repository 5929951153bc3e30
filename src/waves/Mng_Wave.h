#pragma once
#include "data/Enums.h"
#include "platform/Object.h"

namespace ew {

// The wave director: which place is being played and the state of its boss
// fight. Waves do not run yet, so the field stays in its first state.
class Mng_Wave : public Component {
public:
    static Mng_Wave* Instance();

    DungeonName CurDungeon() const { return _curDungeon; }
    BossTrial CurBossTrial() const { return _curBossTrial; }
    void SetCurBossTrial(BossTrial t) { _curBossTrial = t; }

    // Whether the dragon may fire (and enemies take hits) in the current state:
    // in the arena only during the special fight, elsewhere in any firing state.
    bool IsCurBossTrialFirable() const;

private:
    DungeonName _curDungeon = DungeonName::Field;
    BossTrial _curBossTrial = BossTrial::NotMetYet;
};

}  // namespace ew
