#pragma once
#include <cstdint>
#include <string>

namespace ew {

// A player's entry on a leaderboard.
struct PvpCandidate {
    std::int32_t rank = 0;
    std::string playCenterId;
    std::int64_t score = 0;

    PvpCandidate() = default;
    PvpCandidate(std::int32_t rank_, std::string id, std::int64_t score_)
        : rank(rank_), playCenterId(std::move(id)), score(score_) {}
};

}  // namespace ew
