#pragma once
#include "platform/Object.h"

namespace ew {

// Leads a new player through the first steps. The steps themselves are not in
// the game yet: the first-kill step just puts the game where that step leaves
// it (the baby dragon shown, combat mode).
class Mng_Tutorial : public Component {
public:
    static Mng_Tutorial* Instance();
    void TryFirstEnemyKill();
    bool FirstEnemyKillStarted() const { return _firstEnemyKillStarted; }

private:
    bool _firstEnemyKillStarted = false;
};

}  // namespace ew
