#pragma once
#include "data/Enums.h"

namespace ew {

// One wave of one place, so a delayed callback can check the player is still there.
struct WaveRecord {
    DungeonName recordedDungeonToRetry = DungeonName::Unknown;
    int recordedWaveCount = 0;
    bool operator==(const WaveRecord&) const = default;
};

}  // namespace ew
