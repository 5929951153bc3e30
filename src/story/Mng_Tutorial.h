#pragma once
#include <set>

#include "data/Enums.h"
#include "platform/Object.h"

namespace ew {

// Leads a new player through the first steps. The steps themselves are not in
// the game yet: the first-kill step just puts the game where that step leaves
// it (the baby dragon shown, combat mode, the field under way) and reports the
// goal done.
class Mng_Tutorial : public Component {
public:
    static Mng_Tutorial* Instance();
    void TryFirstEnemyKill();
    void OnKillingFirstEnemy();
    bool FirstEnemyKillStarted() const { return _firstEnemyKillStarted; }

    bool IsCompleted(Tut_Goal goal) const { return _completed.count(goal) > 0; }
    void MarkCompleted(Tut_Goal goal) { _completed.insert(goal); }

private:
    bool _firstEnemyKillStarted = false;
    std::set<Tut_Goal> _completed;
};

}  // namespace ew
