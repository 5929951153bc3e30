#pragma once
#include <optional>

#include "data/Enums.h"

namespace ew {

// What-ifs a designer asks of a run from the command line (simulator and
// desktop): applied once the playground has started.
struct DesignerOverrides {
    std::optional<CharSkinName> startSkin;
};

}  // namespace ew
