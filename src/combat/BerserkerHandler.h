#pragma once
#include <cstdint>

#include "core/IObserver.h"
#include "platform/Game.h"

namespace ew {

class StatMonitor;
struct Item;

// The rage gauge and berserker mode. Every normal hit fills the gauge by a
// point (two in the arena); a full gauge, or the red potion, makes every breath
// critical for the duration the skill and the sockets give. The duration only
// runs while the combatants may fire, so it waits through a boss's arrival and
// the time after a fight.
class BerserkerHandler : public Component, public IObserver<> {
public:
    static BerserkerHandler* Instance();

    bool IsBerserkerOn() const { return _isBerserkerOn; }
    bool IsBerserkerMode() const { return _isBerserkerOn; }  // the older name
    std::int64_t CurBerserkerPoint() const { return _curBerserkerPoint; }
    // Points to fill: the skill's pool plus the skin's and the pet's sockets.
    std::int64_t PoolSize() const;

    void AddBerserkerPoint();
    // The red potion: the gauge is full at once.
    void AddFullBerserkerPoint();
    void MakeBerserker();
    // Seconds: the skill's milliseconds, the sockets', and the red potion's
    // extra while it is powered up.
    float CalcBerserkerDuration() const;
    void RemoveBerserkerEffect();
    // Moving to another place ends the mode at once; the points are lost.
    void ResetBerserkerCount();
    void DrawBerserkerGuage();
    // For tests elsewhere: on as the red potion makes it, off as a forced reset does.
    void SetBerserkerModeForTest(bool on) { on ? AddFullBerserkerPoint() : ResetBerserkerCount(); }
    // Seconds of the running mode still to go (0 when off).
    float TimeLeft() const { return _isBerserkerOn ? _timeLeft : 0; }

    void Awake() override;
    // The gauge shows 0/P from the first frame, before any hit.
    void Start() override { DrawBerserkerGuage(); }
    void OnNotify(ObservableState state) override;

private:
    Routine BerserkerDuration();
    void SetCurBerserkerPoint(std::int64_t v);
    void SetIsBerserkerOn(bool v);
    Item* BerserkerItem() const;

    std::int64_t _curBerserkerPoint = 0;
    bool _isBerserkerOn = false;
    std::int64_t _poolAmount_PlayerSocket = 0, _poolAmount_PetSocket = 0;
    std::int64_t _durAmount_PlayerSocket = 0, _durAmount_PetSoket = 0;
    float _timeLeft = 0;
    RoutineHandle _routine_berserkerDuration;
};

}  // namespace ew
