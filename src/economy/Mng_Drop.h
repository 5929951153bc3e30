#pragma once
#include "platform/Object.h"

namespace ew {

class EachEnemyControl;

// Decides what a death drops. Drops are not in the game yet: deaths are
// counted only.
class Mng_Drop : public Component {
public:
    static Mng_Drop* Instance();
    void OnEnemyDie(EachEnemyControl& enemy);
    int DeathsReported() const { return _deaths; }

private:
    int _deaths = 0;
};

}  // namespace ew
