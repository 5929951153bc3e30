#pragma once
#include <vector>

#include "data/Enums.h"
#include "platform/EffectLook.h"
#include "platform/Game.h"

namespace ew {

// A flash where a breath landed (or, of kind Death, a puff where a monster
// died); parks itself out of view when it has played.
class HitFX : public EffectLook {
public:
    static constexpr float kDuration = 0.3f;
    static Vec2 ParkedPosition() { return {15, 10}; }
    void ShowHitEffect(Vec2 position, UnitType unitType, bool isCritical);
    void ShowDeathEffect(Vec2 position);
    void Awake() override;

private:
    void Park();
};

class HitFXPool : public Component {
public:
    static HitFXPool* Instance();
    void Awake() override;
    void ShowHitEffectOnEnemy(Vec2 position, UnitType unitType, bool isCritical);
    void ShowHitEffectOnPlayer(Vec2 position, UnitType unitType, bool isCritical);
    HitFX* EnemyFX() const { return _onEnemy; }

private:
    HitFX* _onEnemy = nullptr;
    HitFX* _onPlayer = nullptr;
};

class DeathFXPool : public Component {
public:
    static DeathFXPool* Instance();
    void Awake() override;
    void ShowDeathEffect(Vec2 position);
    int _indexToUse = 0;

private:
    std::vector<HitFX*> _effects;
};

// Sits on a skin's animated object: the end of the "Blown" and "Swallowed"
// animations hands over to the health component above it.
class AnimHelper : public Component {
public:
    void Awake() override;
    void OnBlownAnimCompleted();
    void OnSwalledAnimCompleted();
};

}  // namespace ew
