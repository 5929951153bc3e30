#pragma once
#include <string>

#include "data/Enums.h"

namespace ew {

// A full-screen colour filter; `theGO` names the look the renderer draws.
struct FilterDB {
    FilterType theFilterType = FilterType::NoFilter;
    std::string theGO;
};

}  // namespace ew
