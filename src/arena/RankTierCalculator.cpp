/*
 * Finds the tier of a leaderboard rank by scanning the table's upper bounds from strongest to
 * weakest. A calculator built on a game looks the table up again for each question, so newly
 * accepted bounds apply at once.
 */
#include "arena/RankTierCalculator.h"

#include "arena/RankTierDB.h"

namespace ew {

RankTierCalculator::RankTierCalculator(Game& game) : _game(&game) {}
RankTierCalculator::RankTierCalculator(const RankTierDB& db) : _db(&db) {}

const RankTierDB& RankTierCalculator::Db() const { return _db ? *_db : RankTierDB::Of(*_game); }

bool RankTierCalculator::IsReady() const { return Db().IsInited(); }

EachRankTierInfo RankTierCalculator::GetMyRankTierInfo(int globalRank) const {
    const RankTierDB& db = Db();
    const auto& tiers = db.ValidEachRankTierInfos();
    // Without bounds every rank would fall to the last tier: better no tier.
    if (globalRank <= 0 || !db.IsInited() || tiers.empty()) return db.InvalidEachRankTierInfo();
    // Bounds are inclusive: with maxima 10 and 50, rank 10 gets the first tier and rank 11 the
    // second.
    for (const EachRankTierInfo& tier : tiers)
        if (tier.calculatedMaxRank >= globalRank) return tier;
    return tiers.back();
}

}  // namespace ew
