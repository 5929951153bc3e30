#pragma once
#include <cstdint>
#include <functional>

#include "data/Enums.h"

namespace ew {

// A request for one story episode; the callback runs when the reader has
// dismissed it, so the requester can continue its own flow.
struct EpisodeNote {
    EpisodeType epiType = EpisodeType::PreStart;
    std::int32_t epiSubNumber = 0;
    std::function<void()> callbackEpisode;
};

}  // namespace ew
