#pragma once
#include <set>

#include "core/IObserver.h"
#include "data/Enums.h"
#include "platform/Object.h"

namespace ew {

class Container_SaveData;

// Leads a new player through the first steps. Its instructions, episodes and
// button locks are not in the game yet; what it does run is the opening's
// play: the baby dragon fights weak tutorial slimes for its first coins until
// the player grows it to level two, and only then does the first wave start.
class Mng_Tutorial : public Component, public IObserver<Container_SaveData>, public IObserver<int> {
public:
    static Mng_Tutorial* Instance();
    // Takes the completed steps of the loaded record and writes them into every save.
    void Awake() override;
    void OnNotify(Container_SaveData& record, ObservableState state) override;
    // GrowBody level-ups: the first one above level 1 completes BeLevelTwo.
    void OnNotify(int growBodyLevel, ObservableState state) override;
    void TryFirstEnemyKill();
    void OnKillingFirstEnemy();
    // The GrowBody level rose above 1 while BeLevelTwo was not completed.
    void OnBeingLevelTwo();
    // The first boss reward, and the first reward holding soul pieces: their
    // episodes are skipped; the goals are marked and the potions handed over.
    void OnKillingFirstBoss();
    void OnGettingFirstSoulPiece();
    bool FirstEnemyKillStarted() const { return _firstEnemyKillStarted; }

    bool IsCompleted(Tut_Goal goal) const { return _completed.count(goal) > 0; }
    void MarkCompleted(Tut_Goal goal) { _completed.insert(goal); }

private:
    bool _firstEnemyKillStarted = false;
    std::set<Tut_Goal> _completed;
};

}  // namespace ew
