#pragma once
#include <cstdint>
#include <string>

#include "data/Enums.h"
#include "platform/Math.h"

namespace ew {


// How a tier's icon is drawn: a look the renderer draws procedurally
// ("tier_" + one of crown, star, gem, shield, medal, blank) in the tier's colour.
struct RankTierIcon {
    std::string sprite;
    Color color = Color::White();
};

// One tier: the authored name and icon, and its bound on the leaderboard as
// the setting in force gives it.
struct EachRankTierInfo {
    RankTier nameRankTier = RankTier::Unknown;
    RankTierIcon icon;
    std::string nameInKorean;
    // The tier's bound, as a share of the leaderboard size.
    double percentage = 0;
    // The lowest global rank still in the tier.
    std::int32_t calculatedMaxRank = 0;
    // The tier above's calculatedMaxRank: rank - offset is the place inside this tier.
    std::int32_t offsetByUppserTier = 0;
};

}  // namespace ew
