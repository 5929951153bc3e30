#pragma once
// What a breath leaves behind on whoever it hits, the dragon in the arena or
// an enemy anywhere: damage over time and doubled damage. Both healths run
// the same routines on themselves, so the two kinds of hit cannot drift apart.
#include <cmath>
#include <cstdint>

#include "combat/BattleState.h"
#include "combat/BreathMove.h"
#include "platform/Routine.h"

namespace ew::aftereffect {

// Three ticks half a second apart, stopped once the fight can no longer be
// fought; `running` counts the damage over time still going on `health`.
template <class Health>
Routine DamageOverTime(Health& health, int& running, std::int64_t tick) {
    ++running;
    for (int i = 0; i < 3; ++i) {
        co_await WaitSeconds(Health::_delayForDoT);
        auto* wave = BattleState::Instance();
        if (!wave || !wave->IsCurBossTrialFirable()) break;
        health.OnHit(tick);
    }
    --running;
}

template <class Health>
Routine Amplify(Health& health) {
    health.SetUnderAmplifyDmg(true);
    co_await WaitSeconds(5);
    health.SetUnderAmplifyDmg(false);
}

// After a hit of `dmg`: a damage-over-time breath ticks a fifth of it, an
// amplifying one doubles the damage taken unless that is already on.
template <class Health>
void StartAfter(Health& health, int& running, const BreathMove& breath, std::int64_t dmg) {
    if (breath.IsDoT)
        health.StartRoutine(DamageOverTime(health, running, static_cast<std::int64_t>(std::trunc(0.2 * static_cast<double>(dmg)))));
    if (breath.IsAmplifyDmg && !health.UnderAmplifyDmg()) health.StartRoutine(Amplify(health));
}

}  // namespace ew::aftereffect
