#pragma once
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
};

}  // namespace ew
