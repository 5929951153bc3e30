#pragma once
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "data/Enums.h"

namespace ew {

// What-ifs a designer asks of a run from the command line (simulator and
// desktop): applied once the playground has started.
struct DesignerOverrides {
    std::optional<CharSkinName> startSkin;
    // A new game starts at these skill levels.
    std::vector<std::pair<SkillName, int>> levels;
    // A new game starts with these jewels on top of its own, as a developer
    // would grant them; a resumed game keeps what its save holds.
    std::int64_t grantJewels = 0;
    // A writer's preview: this episode text is typed on the episode board over
    // the playground (the board only; no staging, the game plays on).
    std::optional<std::pair<EpisodeType, std::int32_t>> episodeText;
};

}  // namespace ew
