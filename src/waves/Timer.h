#pragma once
#include "platform/Game.h"

namespace ew {

// The boss clock: counts the seconds left, shrinks its bar, brings hero time
// for the last five seconds and reports the failed trial when it runs out.
class Timer : public Component {
public:
    static constexpr float MAX_TIME = 20.0f;
    // 20 s in the field, 30 s in story dungeons and the arena.
    static float BossTimeMax();

    float CurTimeLeft = 0;
    float BarFill() const { return _barFill; }
    bool IsCounting() const { return static_cast<bool>(_corout_updateTimer); }

    void Load(float timeLeft);
    void Unload();
    void CutTimeLeft() { CurTimeLeft = 0.1f; }

private:
    Routine Countdown(float start);
    float ExtraSeconds() const;
    RoutineHandle _corout_updateTimer;
    float _barFill = 0;
};

}  // namespace ew
