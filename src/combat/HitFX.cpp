/*
 * Plays short flashes with a few long-lived objects: showing one moves it to the spot and fires an
 * animator trigger, and the end of that state parks it out of view. HitFXPool keeps one effect for
 * each side and DeathFXPool picks by index from a list; both create their objects in Awake, which
 * must run before a hit is shown. AnimHelper passes the ends of two skin animations to the
 * EnemyHealth above it.
 */
#include "combat/HitFX.h"

#include "combat/EnemyHealth.h"
#include "platform/Animator.h"

namespace ew {

HitFXPool* HitFXPool::Instance() { return InstanceOf<HitFXPool>(); }
DeathFXPool* DeathFXPool::Instance() { return InstanceOf<DeathFXPool>(); }

void HitFX::Awake() {
    auto& anim = gameObject().AddComponent<Animator>();
    anim.AddState({"Idle", 0, true, "", {}});
    anim.AddState({"OnHit", kDuration, false, "Idle", {}});
    // Twice as long as a hit: 0.6 s against 0.3 s.
    anim.AddState({"ShowDeath", kDuration * 2, false, "Idle", {}});
    anim.AddTransition("OnHit", "OnHit");
    anim.AddTransition("ShowDeath", "ShowDeath");
    anim.OnStateEnd("OnHit", [this] { Park(); });
    anim.OnStateEnd("ShowDeath", [this] { Park(); });
    ShowDuring("OnHit");
    ShowDuring("ShowDeath");
    // Starts out of view, so nothing shows before the first trigger.
    Park();
}

void HitFX::Park() { gameObject().SetWorldPosition(ParkedPosition()); }

void HitFX::ShowHitEffect(Vec2 position, UnitType unitType, bool isCritical) {
    auto& rnd = game().random();
    // Scatters the flash by up to 0.6 units on each axis, so repeated hits don't all land on one
    // point.
    gameObject().SetWorldPosition(position + Vec2{rnd.Range(-0.6f, 0.6f), rnd.Range(-0.6f, 0.6f)});
    float s = 0;
    switch (unitType) {
        case UnitType::Mob_Normal: s = isCritical ? 2.0f : 0.6f; break;
        case UnitType::Avatar:
        case UnitType::Mob_Boss_Normal:
        case UnitType::Mob_Boss_Collectable: s = isCritical ? 2.7f : 1.0f; break;
        default: break;
    }
    // Unit types without a size leave s at 0, and the effect keeps the scale of its previous hit.
    if (s > 0) gameObject().transform().scale = {s, s};
    gameObject().GetComponent<Animator>()->SetTrigger("OnHit");
}

void HitFX::ShowDeathEffect(Vec2 position) {
    gameObject().SetWorldPosition(position);
    gameObject().GetComponent<Animator>()->SetTrigger("ShowDeath");
}

void HitFXPool::Awake() {
    _onEnemy = &game().CreateObject("HitFX_Enemy", &gameObject()).AddComponent<HitFX>();
    _onPlayer = &game().CreateObject("HitFX_Player", &gameObject()).AddComponent<HitFX>();
}

// One object serves all hits on enemies, so a new hit moves a flash that is still playing.
void HitFXPool::ShowHitEffectOnEnemy(Vec2 p, UnitType t, bool c) { _onEnemy->ShowHitEffect(p, t, c); }
void HitFXPool::ShowHitEffectOnPlayer(Vec2 p, UnitType t, bool c) { _onPlayer->ShowHitEffect(p, t, c); }

void DeathFXPool::Awake() {
    auto& fx = game().CreateObject("DeathFX", &gameObject()).AddComponent<HitFX>();
    fx.kind = HitFX::Kind::Death;
    _effects.push_back(&fx);
}

void DeathFXPool::ShowDeathEffect(Vec2 position) {
    if (_effects.empty()) return;
    // The index is public, so a value outside the list falls back to 0; with the single effect
    // made in Awake, 0 is the one valid index.
    if (_indexToUse < 0 || _indexToUse >= static_cast<int>(_effects.size())) _indexToUse = 0;
    _effects[static_cast<std::size_t>(_indexToUse)]->ShowDeathEffect(position);
}

void AnimHelper::Awake() {
    if (auto* anim = gameObject().GetComponent<Animator>()) {
        anim->OnStateEnd("Blown", [this] { OnBlownAnimCompleted(); });
        anim->OnStateEnd("Swallowed", [this] { OnSwalledAnimCompleted(); });
    }
}

namespace {
// The search begins at the parent, not at the object itself, and the nearest health component
// wins.
EnemyHealth* HealthAbove(GameObject& obj) {
    for (GameObject* g = obj.Parent(); g; g = g->Parent())
        if (auto* h = g->GetComponent<EnemyHealth>()) return h;
    return nullptr;
}
}  // namespace

void AnimHelper::OnBlownAnimCompleted() {
    if (auto* h = HealthAbove(gameObject())) h->AfterBlowAnim();
}
void AnimHelper::OnSwalledAnimCompleted() {
    if (auto* h = HealthAbove(gameObject())) h->AfterSwalledAnim();
}

}  // namespace ew
