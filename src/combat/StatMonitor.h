#pragma once
#include <cstdint>

#include "data/Enums.h"

namespace ew {

class Random;

// The numbers of one fighting side. A breath sums the skill, skin and pet
// blocks of its owner into one of its own and fights with the sum.
class StatMonitor {
public:
    UnitType theUnitType = UnitType::UnknownYet;  // whose block this is; no operation changes it
    std::int64_t baseHP = 0;
    std::int64_t additionalHP = 0;
    std::int64_t attackPoint = 0;
    std::int64_t criRate = 0;    // percent
    std::int64_t criDmgMin = 0;  // percent of normal damage
    std::int64_t criDmgMax = 0;  // percent of normal damage
    std::int64_t berserkerPool = 0;  // touches
    std::int64_t durBerserker = 0;   // milliseconds
    std::int64_t attackSpd = 0;      // automatic attacks per 100 seconds
    std::int32_t attackPointMultiplier = 0;  // percent
    std::int32_t criRateMultiplier = 0;      // percent of criRate itself
    std::int32_t eraseChance = 0;
    std::int32_t deathChance = 0;
    std::int32_t swallowedChance = 0;
    bool isAmplifyDmgAppliable = false;
    bool isDOTAppliable = false;
    std::int64_t penetration = 0;
    std::int64_t resist = 0;

    StatMonitor() = default;
    explicit StatMonitor(UnitType unitType) : theUnitType(unitType) {}

    // Zero and false everywhere except theUnitType.
    static void Reset(StatMonitor& statMonitorToReset);

    // Adds `other` into this block: numbers add, flags are or-ed, theUnitType
    // stays. Deliberately in place and explicit; there is no operator+, since
    // one that changed its left side would surprise every reader.
    StatMonitor& AddInto(const StatMonitor& other);
    StatMonitor& operator+=(const StatMonitor& other) { return AddInto(other); }

    UnitType TheUnitType() const { return theUnitType; }
    void SetTheUnitType(UnitType unitType) { theUnitType = unitType; }

    // The critical chance as a fraction: 0.15 means 15 %.
    float GetCriRateWithMultiplier() const;
    // Double, not float: a float holds integers exactly only up to 2^24, and the
    // attack point of the top levels is far beyond that.
    double GetAttackPointWithMultiplier() const;
    // Critical damage in percent: criDmgMin when the range is empty or reversed
    // (without a draw), otherwise a uniform draw in [criDmgMin, criDmgMax].
    float GetRandomCriDmg(Random& random) const;
};

}  // namespace ew
