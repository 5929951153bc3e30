/*
 * Clears stat blocks, merges them and works out final figures from them. Percentages stay as
 * summed whole points in the fields and become factors only in the getters, so merging must come
 * before reading.
 */
#include "combat/StatMonitor.h"

#include "platform/Random.h"

namespace ew {

// Rebuilds the block through its constructor, carrying over only the unit type.
void StatMonitor::Reset(StatMonitor& statMonitorToReset) {
    statMonitorToReset = StatMonitor(statMonitorToReset.theUnitType);
}

StatMonitor& StatMonitor::AddInto(const StatMonitor& other) {
    baseHP += other.baseHP;
    additionalHP += other.additionalHP;
    attackPoint += other.attackPoint;
    criRate += other.criRate;
    criDmgMin += other.criDmgMin;
    criDmgMax += other.criDmgMax;
    berserkerPool += other.berserkerPool;
    durBerserker += other.durBerserker;
    attackSpd += other.attackSpd;
    attackPointMultiplier += other.attackPointMultiplier;
    criRateMultiplier += other.criRateMultiplier;
    eraseChance += other.eraseChance;
    deathChance += other.deathChance;
    swallowedChance += other.swallowedChance;
    // Flags combine with "or", so a merge can switch one on but not off.
    isAmplifyDmgAppliable = isAmplifyDmgAppliable || other.isAmplifyDmgAppliable;
    isDOTAppliable = isDOTAppliable || other.isDOTAppliable;
    penetration += other.penetration;
    resist += other.resist;
    return *this;
}

float StatMonitor::GetCriRateWithMultiplier() const {
    // Worked out in double and narrowed once, so 10 % with +50 % is the float nearest 0.15.
    return static_cast<float>(static_cast<double>(criRate) * 0.01 * (1.0 + criRateMultiplier * 0.01));
}

double StatMonitor::GetAttackPointWithMultiplier() const {
    // With 200 attack points and a multiplier of 50 this gives 300.
    return (1.0 + attackPointMultiplier * 0.01) * static_cast<double>(attackPoint);
}

float StatMonitor::GetRandomCriDmg(Random& random) const {
    // Equal or reversed ends return the minimum without drawing from the generator.
    if (criDmgMax <= criDmgMin) return static_cast<float>(criDmgMin);
    return random.Range(static_cast<float>(criDmgMin), static_cast<float>(criDmgMax));
}

}  // namespace ew
