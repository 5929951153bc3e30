#pragma once
#include <cstdint>

#include "data/Enums.h"

namespace ew {

// Health, coins and monsters of every wave. The wave tables are not in the
// game yet: every field wave reads as the first one, and dungeons have no
// arrays, so they read the fallback values.
class WaveDB {
public:
    static constexpr std::int32_t MAX_WAVECOUNT_NORMAL_FIELD = 500;

    std::int64_t GetFieldFullHP(int waveCount, UnitType unitType, bool isHardMode) const;
    std::int64_t GetDungeonFullHP(int waveCount) const;
    CharSkinName GetFieldMonster(int waveCount) const;
};

}  // namespace ew
