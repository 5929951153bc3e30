#pragma once
#include <cstdint>
#include <map>

#include "data/Enums.h"

namespace ew {

// Running totals of one run's item use, for the simulator's summary and
// balance work; the game's rules never read them.
struct ItemStats {
    std::map<ItemName, std::int64_t> used;  // effects started: potions drunk, aids switched on
    std::int64_t bought = 0;                // items paid for with jewels
};

}  // namespace ew
