#pragma once
#include <set>

#include "core/IObserver.h"
#include "data/Enums.h"
#include "platform/Object.h"

namespace ew {

class Container_SaveData;

// Leads a new player through the first steps. The steps themselves are not in
// the game yet: the first-kill step just puts the game where that step leaves
// it (the baby dragon shown, combat mode, the field under way) and reports the
// goal done.
class Mng_Tutorial : public Component, public IObserver<Container_SaveData> {
public:
    static Mng_Tutorial* Instance();
    // Takes the completed steps of the loaded record and writes them into every save.
    void Awake() override;
    void OnNotify(Container_SaveData& record, ObservableState state) override;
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
