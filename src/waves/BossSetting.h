#pragma once
#include <cstdint>

namespace ew {

class UnitInfo;

// One boss battle to start or resume: the boss, seconds left on its clock and
// hit points left (0 means full).
struct BossSetting {
    const UnitInfo* theUnitInfo = nullptr;
    float timeLeft = 0;
    std::int64_t healthLeft = 0;

    BossSetting() = default;
    // A fresh battle: the full time of the current place.
    explicit BossSetting(const UnitInfo* unit);
    BossSetting(const UnitInfo* unit, float time, std::int64_t health) : theUnitInfo(unit), timeLeft(time), healthLeft(health) {}
};

}  // namespace ew
