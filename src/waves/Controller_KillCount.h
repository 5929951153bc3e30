#pragma once
#include "platform/Object.h"

namespace ew {

// Counts the enemies killed on the current wave. Its display comes with the HUD.
class Controller_KillCount : public Component {
public:
    static Controller_KillCount* Instance();
    void EnemyKilled() { ++_killCount; }
    int KillCount() const { return _killCount; }
    void ResetCount() { _killCount = 0; }
    void SetCount(int n) { _killCount = n; }

private:
    int _killCount = 0;
};

}  // namespace ew
