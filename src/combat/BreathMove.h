#pragma once
#include "combat/StatMonitor.h"
#include "data/BreathSetting.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace ew {

class Animator;
class SpriteRenderer;
class TriggerArea;

// One pooled breath. Fired, it takes a snapshot of its side's stats, rolls
// critical / damage over time / amplify, takes the firing unit's look and
// flies to its target; it frees itself by deactivating.
//
// The health components read myStat_AfterFire and the three rolls on a hit and
// then call Deactivate(); they find this component on the object that carries
// the trigger area, so both live on the projectile's root object.
class BreathMove : public Component {
public:
    // Looping length of the "Br_Spin" state built by CreatePooled.
    static constexpr float SPIN_CLIP_SECONDS = 0.5f;
    static constexpr float CRITICAL_SCALE = 1.5f;
    static constexpr float DOT_CHANCE = 0.2f;
    static constexpr float AMPLIFY_CHANCE = 0.02f;

    StatMonitor myStat_AfterFire{UnitType::Breath};
    const StatMonitor* R_skillStatMonitor = nullptr;
    const StatMonitor* R_socketStatMonitor = nullptr;
    const StatMonitor* R_petStatMonitor = nullptr;  // may be absent
    Vec2 pos_Target;
    float speed = 12;
    bool IsCritical = false, IsDoT = false, IsAmplifyDmg = false;
    SpriteRenderer* srBreath00 = nullptr;
    SpriteRenderer* srBreath01 = nullptr;
    // The flight path of the current firing.
    BreathProperty theBreathProperty = BreathProperty::Unknown;

    // Builds one projectile object of the given kind (linear or parabolic),
    // inactive, with its two sprites, animator and trigger area.
    static GameObject& CreatePooled(Game& game, GameObject* parent, bool parabolic, const char* tag);

    // Call on an active projectile. A setting it cannot fly (no positive speed,
    // a start or target that is not a number) deactivates it at once.
    virtual void Init(Vec2 pos_Start, Vec2 pos_TargetCenter, const BreathSetting& breathSetting);
    // Frees the projectile for its pool (on arrival, on a hit, on a mode change).
    void Deactivate();
    TriggerArea* CirCol2D();
    Animator* Anim();

    // How often the sprites were replaced: a breath fired with the look it
    // already has keeps its sprites.
    int SpriteChangeCount() const { return _spriteChangeCount; }

protected:
    void CalcBreathStat();
    void SetCritical();
    void SetDot();
    void SetAmplify();
    void Check_ChangeSprite(const BreathSetting& s);
    void ChangeRotationSetting(const BreathSetting& s);
    // True once `at`, the position just moved to, has reached the target's x.
    // The position is passed rather than read back, as a round trip through a
    // parent's placement could miss the exact value.
    bool Arrived(Vec2 at) const { return at.x == pos_Target.x; }
    // Points the projectile's right-hand side along `dir` (kept when dir is zero).
    void PointRightAlong(Vec2 dir);

    TriggerArea* _cirCol2D = nullptr;
    Animator* _anim = nullptr;
    int _spriteChangeCount = 0;
};

}  // namespace ew
