#pragma once
#include <cstdint>

#include "platform/Game.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Ref.h"

namespace ew {

class Animator;
class BreathMove;
class HealthBarView;

// The dragon's own hit points, which only the arena can take: the opponent's
// breaths and their damage over time and amplify, the dragon's bar during the
// fight, and the end of the fight as a loss when the points run out or the
// player gives up. Everywhere else a hit on the dragon is ignored.
class PlayerHealth : public Component {
public:
    static constexpr double _delayForDoT = 0.5;
    static constexpr std::int64_t kFullHPBeforeFirstInit = 20000000;
    // The opponent still above this share of its hit points: the player did
    // not try enough to earn the loser's coin.
    static constexpr float kTriedEnoughBelow = 0.9f;

    static PlayerHealth* Instance();

    std::int64_t CurHP() const { return _curHP; }
    std::int64_t FullHP() const { return _fullHP; }
    // Ends the fight once: a value of 0 or below while above 0 sets 0 and calls
    // Die; hit points already at 0 may go further below without a second end.
    void SetCurHP(std::int64_t v);
    bool UnderAmplifyDmg() const { return _m_underAmplifyDmg; }
    void SetUnderAmplifyDmg(bool v);

    // A new arena fight: full hit points from the skill block, amplify off,
    // running damage over time of the last fight stopped.
    void InitHP();
    // A breath of the opponent touched the dragon's hit receiver.
    void OnHit(GameObject& col, Vec2 contactPoint, Vec2 posDmgPop);
    // One damage-over-time tick.
    void OnHit(std::int64_t tickDmgOfDOT);
    std::int64_t CalcMyDmg(const BreathMove& breath) const;
    void HandleHealthBar();
    // The player gives up the arena fight: a loss without consolation.
    void Suicide();
    // Reports the loss to the drop model and the wave director (through the
    // battle state); at most once per fight, whichever way it came.
    void Die(bool triedEnough);
    bool HasDiedThisFight() const { return _hasDiedThisFight; }

    // The dragon's bar: shown over the dragon while the arena fight runs,
    // hidden everywhere else. Null before the first arena fight.
    HealthBarView* Bar() const { return _bar.Get(); }
    int RunningDoTs() const { return _runningDoTs; }

    void Update() override;

private:
    Animator* MyAnim() const;
    Vec2 BarPoint() const;
    void ShowBar(bool show);

    std::int64_t _fullHP = kFullHPBeforeFirstInit, _curHP = kFullHPBeforeFirstInit;
    bool _m_underAmplifyDmg = false;
    bool _hasDiedThisFight = false;
    Ref<HealthBarView> _bar;
    int _runningDoTs = 0;
};

}  // namespace ew
