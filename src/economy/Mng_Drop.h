#pragma once
#include "platform/Object.h"

namespace ew {

class EachEnemyControl;

// Decides what a death drops. The drop tables are not in the game yet: only
// bosses drop (see OnEnemyDie).
class Mng_Drop : public Component {
public:
    static Mng_Drop* Instance();
    void OnEnemyDie(EachEnemyControl& enemy);
    int DeathsReported() const { return _deaths; }

private:
    int _deaths = 0;
};

}  // namespace ew
