#pragma once
#include <string>

#include "data/Enums.h"

namespace ew {

// A picture drawn over the scene; `theGO` names the look the renderer draws.
struct OverDrawDB {
    OverDrawType theType = OverDrawType::NoDrawing;
    std::string theGO;
};

}  // namespace ew
