#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "online/PvpCandidate.h"

namespace ew {

class Game;

// The player's standing on the game-services leaderboards. The arena keeps a
// running score: each won battle adds its points to the last known total.
class MyLeaderBoard {
public:
    static constexpr const char* kPvpBoard = "leaderboard_pvp_scores";
    static constexpr const char* kPowerBoard = "leaderboard_power_level";

    static MyLeaderBoard& Of(Game& game);

    // The player's own arena entry, once read.
    const std::optional<PvpCandidate>& MyPvpScore() const { return _myPvpScore; }
    void UpdateMyPvpScore();
    void SubmitPvpDeltaScore(std::int64_t deltaValue);
    void SubmitPvpTotalScore(std::int64_t scoreToSubmit);
    void SubmitPowerLevel(std::int64_t power);

private:
    std::optional<PvpCandidate> _myPvpScore;
};

}  // namespace ew
