#pragma once
// The rank-tier table: the 18 tiers' names and icons and the entry of a player
// without a rank, authored in assets/arena/rank_tiers.json, with each tier's
// bound on the leaderboard taken from the setting in force. Read and checked
// as a whole: the first problem refuses the file with a message naming the
// record and the field, and the rank menu then shows no tier.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "arena/EachRankTierInfo.h"

namespace ew {

class Game;
struct Setting;

class RankTierDB {
public:
    static constexpr const char* kAsset = "arena/rank_tiers.json";
    static constexpr int kNumTiers = 18;

    static std::optional<RankTierDB> Parse(std::string_view json, std::string* error);

    // The running game's table (one per game), read from the program's assets
    // the first time it is asked for, and brought in line with the remote
    // setting whenever one has been accepted since. Empty when the file was
    // refused, with the reason in ShippedLoadError.
    static RankTierDB& Of(Game& game);
    static const std::string& ShippedLoadError(Game& game);

    // The bounds from `setting`: each tier ends at its share of the leaderboard
    // size. A distribution of another length than the tiers leaves the table
    // not inited.
    void Init(const Setting& setting);
    bool IsInited() const { return _isInited; }

    const std::vector<EachRankTierInfo>& ValidEachRankTierInfos() const { return _validEachRankTierInfos; }
    const EachRankTierInfo& InvalidEachRankTierInfo() const { return _invalidEachRankTierInfo; }

private:
    friend class RankTierReader;
    std::vector<EachRankTierInfo> _validEachRankTierInfos;
    EachRankTierInfo _invalidEachRankTierInfo;
    bool _isInited = false;
};

}  // namespace ew
