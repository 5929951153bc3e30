#pragma once
#include "arena/EachRankTierInfo.h"

namespace ew {

class Game;
class RankTierDB;

// Turns a global leaderboard rank into its tier, for the rank menu.
class RankTierCalculator {
public:
    // Reads the game's table (RankTierDB::Of) at each question.
    explicit RankTierCalculator(Game& game);
    // Reads this table.
    explicit RankTierCalculator(const RankTierDB& db);

    // The table has its bounds: a tier can be shown.
    bool IsReady() const;
    // A rank of 0 or less is the entry without a rank; otherwise the first
    // tier, strongest first, that still holds the rank, or the last tier when
    // none does. The entry without a rank too while the table is not ready.
    EachRankTierInfo GetMyRankTierInfo(int globalRank) const;

private:
    const RankTierDB& Db() const;
    Game* _game = nullptr;
    const RankTierDB* _db = nullptr;
};

}  // namespace ew
