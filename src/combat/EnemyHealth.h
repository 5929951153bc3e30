#pragma once
#include <cstdint>

#include "platform/Game.h"

namespace ew {

class Animator;
class BreathMove;
class EachEnemyControl;
class HealthBarView;

// An enemy's hit points: starting value by place, the damage of each breath,
// damage over time, amplified damage, instant erase / death / swallow, and
// the death report.
class EnemyHealth : public Component {
public:
    static constexpr double _delayForDoT = 0.5;

    EachEnemyControl* eachEnemyControl = nullptr;

    std::int64_t CurHP() const { return _curHP; }
    std::int64_t FullHP() const { return _fullHP; }
    // Dies once: a value of 0 or below while alive sets 0 and calls Die(true);
    // hit points already at 0 may go further below without a second death.
    void SetCurHP(std::int64_t v);
    // Current over full; 0 when the full value is 0.
    float GetCurHPByPercentage() const;
    bool UnderAmplifyDmg() const { return _m_underAmplifyDmg; }
    void SetUnderAmplifyDmg(bool v);

    virtual void InitHP();
    virtual void SetInitialHealthValue(std::int64_t healthLeft_Boss);
    virtual void OnHit(GameObject& col, Vec2 contactPoint, Vec2 posDmgPop);
    void OnHit(std::int64_t tickDmgOfDOT);
    std::int64_t CalcMyDmg(const BreathMove& breath) const;
    virtual void HandleHealthBar(bool isCritical, bool isDoT);
    virtual void Die(bool isKilledByPlayer);
    void SendObservedMsgOnDie();
    void AfterBlowAnim();
    void AfterSwalledAnim();
    // Erased or swallowed, waiting for its animation to end in death.
    bool IsBeingFinished() const { return _isBeingFinished; }
    // Shows the normal bar where the skin's health-bar point is now (after the
    // skin has moved, a bar loaded before stays behind).
    void LoadNormalBarAtSkin();

    HealthBarView* Bar() const { return _bar.Get(); }
    // The wave controllers load a boss's bar when its fight starts.
    void AttachBar(HealthBarView& bar);
    void UnloadBar();
    int RunningDoTs() const { return _runningDoTs; }
    // A recycled enemy's health starts over: its routines ended with its last life.
    void OnReuse() override;

protected:
    void NormalHit(BreathMove& breath, Vec2 contactPoint, Vec2 posDmgPop);
    // Where this enemy's damage numbers hang from, given the spot they pop up at.
    Vec2 NumberTop(Vec2 spot) const;
    Animator* MyAnim();
    void SetFullAndCurrent(std::int64_t full);
    void StartFinishingAnim(const char* state);

    std::int64_t _fullHP = 0, _curHP = 0;
    bool _m_underAmplifyDmg = false;
    bool _isBeingFinished = false;
    Ref<HealthBarView> _bar;
    int _runningDoTs = 0;
};

// Bosses, the arena opponent included.
class EenemyHealth_Boss : public EnemyHealth {
public:
    void SetInitialHealthValue(std::int64_t healthLeft_Boss) override;
    void OnHit(GameObject& col, Vec2 contactPoint, Vec2 posDmgPop) override;
    void HandleHealthBar(bool isCritical, bool isDoT) override;
    void Die(bool isKilledByPlayer) override;
};

// The tutorial's practice monster.
class EnemyHealth_Tut : public EnemyHealth {
public:
    void InitHP() override;
    void Die(bool isKilledByPlayer) override;
};

}  // namespace ew
