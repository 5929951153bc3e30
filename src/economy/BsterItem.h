#pragma once
#include "data/ItemPool.h"
#include "platform/Routine.h"

namespace ew {

// A booster: one use runs its effect for `_base_effectDur` seconds of firing
// time (twice that while a socket enchants it). What the effect does is read
// where it acts: extra breaths, more coins, harder hits.
class BsterItem : public Item {
public:
    void Use() override;
    void EndUse() override;
    void PowerUp() override;
    bool IsThisAvailableToUseNow() const override;
    bool IsAutoUseContinuable() const override;

    // The effect's seconds of firing time left; 0 when idle.
    float TimeLeft() const { return _timeLeft; }

private:
    Routine EffectRoutine(int run);
    int _run = 0;  // numbers the uses, so a routine outlived by its effect stops
    float _timeLeft = 0;
};

}  // namespace ew
