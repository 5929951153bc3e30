#pragma once
#include <cstdint>

#include "data/Enums.h"

namespace ew {

// What one death drops. Items come with the drop model.
struct DropResult {
    std::int64_t coin = 0;
    std::int64_t jewel = 0;
    CharSkinName soulPieceSkin = CharSkinName::Unknown;
    int soulPieces = 0;
};

}  // namespace ew
