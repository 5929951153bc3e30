#pragma once
#include "economy/DropResult.h"
#include "platform/Game.h"
#include "waves/WaveRecord.h"

namespace ew {

// Shows a boss's drop and hands it out on confirmation, then lets the wave
// director go on. The board itself is not in the game yet: it confirms by
// itself after its idle time (5 s, 0.6 s in fast-forward), as the real board
// does when left alone.
class BossRewardPopup : public Component {
public:
    static BossRewardPopup* Instance();
    void RequestBossReward(const DropResult& drop);
    bool IsShowing() const { return static_cast<bool>(_corout_idle); }
    void OnPressed_BtnOK();
    int RewardsHandedOut() const { return _handedOut; }

private:
    Routine IdleConfirm(double seconds);
    DropResult _held;
    WaveRecord _openedAt;
    RoutineHandle _corout_idle;
    bool _holding = false;
    int _handedOut = 0;
};

}  // namespace ew
