#pragma once
#include <string>

#include "data/Enums.h"

namespace ew {

// A background the game can show; `theGO` names the look the renderer draws.
struct WallpaperDB {
    WallpaperType theType = WallpaperType::Black;
    std::string theGO;
    bool isForFieldRandomBG = false;
};

}  // namespace ew
