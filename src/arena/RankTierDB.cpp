#include "arena/RankTierDB.h"

// assets/arena/rank_tiers.json, one object:
//
//   "tiers": the 18 tiers strongest first, in the order of RankTier from
//       Challenger to Bronze_4, each {"tier": <RankTier>, "nameKo": ..., "icon": <icon>}.
//   "invalid": the entry of a player without a rank, {"nameKo": ..., "icon": <icon>}.
//   <icon>: {"look": one of crown, star, gem, shield, medal, blank, "color": "#rrggbb"}.
//
// The names are one line each (the rank menu writes them into a sentence).
// Unknown keys are refused, so a misspelt field is not silently dropped.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/AssetReader.h"
#include "online/RemoteSetting.h"
#include "online/Setting.h"
#include "platform/Assets.h"
#include "platform/Game.h"
#include "platform/Trace.h"

namespace ew {

namespace {
constexpr const char* kIconLooks[] = {"crown", "star", "gem", "shield", "medal", "blank"};

// A bound far off the board (or not a number) from a bad setting must not
// overflow the rank: it is kept within what a rank can be.
std::int32_t MaxRankOf(double percentage, std::int32_t leaderboardSize) {
    const double v = std::trunc(percentage * static_cast<double>(leaderboardSize));
    if (!(v > 0)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}
}  // namespace

class RankTierReader : public AssetReader {
public:
    explicit RankTierReader(std::string* error) : AssetReader(error) { SetFile(RankTierDB::kAsset); }

    std::optional<RankTierDB> Read(std::string_view text) {
        json root;
        if (!ParseObject(std::string(text), root) || !OnlyKeys(root, "", {"tiers", "invalid"})) return std::nullopt;
        const json* tiers = Field(root, "", "tiers");
        if (!tiers) return std::nullopt;
        if (!tiers->is_array() || tiers->size() != static_cast<std::size_t>(RankTierDB::kNumTiers)) {
            Fail("tiers", fmt::format("must list the {} tiers from Challenger to Bronze_4", RankTierDB::kNumTiers));
            return std::nullopt;
        }
        RankTierDB db;
        for (std::size_t i = 0; i < tiers->size(); ++i) {
            const auto expected = static_cast<RankTier>(i + 1);
            SetRecord(fmt::format("{} ({})", i, ToString(expected)));
            const json& t = (*tiers)[i];
            if (!t.is_object()) {
                Fail("", "must be an object");
                return std::nullopt;
            }
            EachRankTierInfo info;
            if (!OnlyKeys(t, "", {"tier", "nameKo", "icon"}) || !Enum(t, "", "tier", info.nameRankTier)) return std::nullopt;
            if (info.nameRankTier != expected) {
                Fail("tier", fmt::format("'{}' is not the tier of this place, {} is", ToString(info.nameRankTier),
                                         ToString(expected)));
                return std::nullopt;
            }
            if (!Entry(t, info)) return std::nullopt;
            db._validEachRankTierInfos.push_back(std::move(info));
        }
        SetRecord("");
        const json* invalid = Field(root, "", "invalid");
        if (!invalid) return std::nullopt;
        if (!invalid->is_object()) {
            Fail("invalid", "must be an object");
            return std::nullopt;
        }
        if (!OnlyKeys(*invalid, "invalid.", {"nameKo", "icon"})) return std::nullopt;
        SetRecord("invalid");
        if (!Entry(*invalid, db._invalidEachRankTierInfo)) return std::nullopt;
        return db;
    }

private:
    bool Entry(const json& obj, EachRankTierInfo& out) {
        if (!Str(obj, "", "nameKo", out.nameInKorean)) return false;
        if (out.nameInKorean.empty()) return Fail("nameKo", "is empty");
        for (char c : out.nameInKorean)
            if (static_cast<unsigned char>(c) < 0x20) return Fail("nameKo", "must be one line without control characters");
        const json* icon = Field(obj, "", "icon");
        if (!icon) return false;
        if (!icon->is_object()) return Fail("icon", "must be an object");
        std::string look;
        if (!OnlyKeys(*icon, "icon.", {"look", "color"}) || !Str(*icon, "icon.", "look", look)) return false;
        if (std::find(std::begin(kIconLooks), std::end(kIconLooks), look) == std::end(kIconLooks))
            return Fail("icon.look", fmt::format("'{}' is not a look the renderer knows", look));
        const json* color = Field(*icon, "icon.", "color");
        if (!color || !ColorValue(*color, "icon.color", out.icon.color)) return false;
        out.icon.sprite = "tier_" + look;
        return true;
    }
};

std::optional<RankTierDB> RankTierDB::Parse(std::string_view json, std::string* error) {
    return RankTierReader(error).Read(json);
}

void RankTierDB::Init(const Setting& setting) {
    const auto& distribution = setting.rankTierDistribution;
    if (_validEachRankTierInfos.size() != distribution.size()) {
        Trace::Warning("rank tiers: {} tiers but {} bounds in the setting, no tier is shown", _validEachRankTierInfos.size(),
                       distribution.size());
        _isInited = false;
        return;
    }
    for (std::size_t i = 0; i < _validEachRankTierInfos.size(); ++i) {
        EachRankTierInfo& tier = _validEachRankTierInfos[i];
        tier.percentage = distribution[i];
        tier.calculatedMaxRank = MaxRankOf(tier.percentage, setting.leaderboardSize);
        tier.offsetByUppserTier = i > 0 ? _validEachRankTierInfos[i - 1].calculatedMaxRank : 0;
    }
    _isInited = true;
}

namespace {
struct ShippedRankTiers {
    ShippedRankTiers() {
        auto text = FindAsset(RankTierDB::kAsset);
        std::optional<RankTierDB> read;
        if (!text) error = fmt::format("assets/{}: file is missing", RankTierDB::kAsset);
        else read = RankTierDB::Parse(*text, &error);
        if (read) db = std::move(*read);
        else EngineLog::Error("rank-tier table refused, the rank menu shows no tier: {}", error);
    }
    RankTierDB db;
    std::string error;
    // The bounds last applied, to apply a newly accepted setting once.
    std::optional<std::pair<std::int32_t, std::vector<double>>> applied;
};
}  // namespace

RankTierDB& RankTierDB::Of(Game& game) {
    auto& shipped = game.Singleton<ShippedRankTiers>();
    // Until the operators' setting has been accepted the tiers have no bounds.
    if (auto* rs = game.Instance<RemoteSetting>(); rs && rs->M_LoadResult() == RemoteSetting::LoadResult::OK) {
        const Setting& s = rs->CurSetting();
        if (!shipped.applied || shipped.applied->first != s.leaderboardSize || shipped.applied->second != s.rankTierDistribution) {
            shipped.db.Init(s);
            shipped.applied.emplace(s.leaderboardSize, s.rankTierDistribution);
        }
    }
    return shipped.db;
}

const std::string& RankTierDB::ShippedLoadError(Game& game) { return game.Singleton<ShippedRankTiers>().error; }

}  // namespace ew
