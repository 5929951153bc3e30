/*
 * Checks how the tier table is read from its asset, gets its rank bounds from a setting, and sorts
 * a rank into a tier. Parse yields names and icons only; Init then works out the bounds from the
 * setting's distribution, and RankTierCalculator looks a rank up in them. The order matters: until
 * an Init succeeds, a rank has no tier but Unknown. The last test takes the same path inside a
 * game, with a fake HTTP client serving the setting.
 */
#include <gtest/gtest.h>

#include <string>

#include "arena/RankTierCalculator.h"
#include "arena/RankTierDB.h"
#include "online/OnlineConfig.h"
#include "online/OnlineDoubles.h"
#include "online/RemoteSetting.h"
#include "online/Setting.h"
#include "platform/Assets.h"
#include "platform/Game.h"
#include "platform/Trace.h"

namespace ew {
namespace {

// Returns a fresh setting by value, so a test can spoil its distribution without touching
// another's.
Setting Defaults() {
    Setting s;
    s.SetAsDefaultValue("", "");
    return s;
}

RankTierDB Shipped() {
    std::string error;
    auto db = RankTierDB::Parse(*FindAsset(RankTierDB::kAsset), &error);
    // An ASSERT cannot be used in a function that returns a value. A failed parse therefore marks
    // the test as failed here and hands back an empty table, so that nothing is read from a
    // missing result.
    EXPECT_TRUE(db) << error;
    return db ? *db : RankTierDB{};
}

TEST(RankTierDB, TheShippedTableNamesEveryTierInOrder) {
    const RankTierDB db = Shipped();
    ASSERT_EQ(db.ValidEachRankTierInfos().size(), 18u);
    for (int i = 0; i < 18; ++i) {
        const EachRankTierInfo& t = db.ValidEachRankTierInfos()[static_cast<std::size_t>(i)];
        // The enum counts the tiers from 1 in table order, so place 0 holds value 1 and place 17
        // holds value 18, Bronze_4.
        EXPECT_EQ(t.nameRankTier, static_cast<RankTier>(i + 1));
        EXPECT_FALSE(t.nameInKorean.empty()) << ToString(t.nameRankTier);
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the name begins with "tier_".
        EXPECT_EQ(t.icon.sprite.rfind("tier_", 0), 0u) << ToString(t.nameRankTier);
    }
    EXPECT_EQ(db.ValidEachRankTierInfos().back().nameRankTier, RankTier::Bronze_4);
    EXPECT_EQ(db.InvalidEachRankTierInfo().nameRankTier, RankTier::Unknown);
    EXPECT_FALSE(db.InvalidEachRankTierInfo().nameInKorean.empty());
    EXPECT_FALSE(db.IsInited()) << "no bounds before a setting";
}

TEST(RankTierDB, TheDefaultSettingPutsEachRankInItsTier) {
    RankTierDB db = Shipped();
    db.Init(Defaults());
    ASSERT_TRUE(db.IsInited());
    const auto& tiers = db.ValidEachRankTierInfos();
    // The offset of a tier is the last rank of the tier above it. Challenger ends at 117, so
    // Master has offset 117 and covers 118 to 212, and the third tier has offset 212.
    EXPECT_EQ(tiers[0].calculatedMaxRank, 117);
    EXPECT_EQ(tiers[0].offsetByUppserTier, 0);
    EXPECT_EQ(tiers[1].calculatedMaxRank, 212);
    EXPECT_EQ(tiers[1].offsetByUppserTier, 117);
    EXPECT_DOUBLE_EQ(tiers[1].percentage, 0.036);
    EXPECT_EQ(tiers[2].offsetByUppserTier, 212);

    const RankTierCalculator calc(db);
    EXPECT_TRUE(calc.IsReady());
    struct Case {
        int rank;
        RankTier expected;
    };
    // Each bound is tried together with the rank after it (117 and 118, 212 and 213, 500 and 501),
    // which shows that a bound belongs to its own tier. Ranks start at 1, so 0 and negative
    // numbers are Unknown.
    const Case cases[] = {
        {1, RankTier::Challenger}, {117, RankTier::Challenger}, {118, RankTier::Master},
        {212, RankTier::Master},   {213, RankTier::Diamond_1},  {500, RankTier::Diamond_1},
        {501, RankTier::Diamond_2}, {0, RankTier::Unknown},     {-3, RankTier::Unknown},
        {2000000000, RankTier::Bronze_4},  // past every bound: the last tier
    };
    for (const Case& c : cases) EXPECT_EQ(calc.GetMyRankTierInfo(c.rank).nameRankTier, c.expected) << "rank " << c.rank;
    EXPECT_EQ(calc.GetMyRankTierInfo(0).nameInKorean, db.InvalidEachRankTierInfo().nameInKorean);
}

TEST(RankTierDB, ADistributionOfAnotherLengthLeavesTheTableNotInited) {
    RankTierDB db = Shipped();
    Setting s = Defaults();
    // The distribution needs one share for each of the 18 tiers; one short is enough for Init to
    // leave the table without bounds.
    s.rankTierDistribution.pop_back();
    db.Init(s);
    EXPECT_FALSE(db.IsInited());
    db.Init(Defaults());
    ASSERT_TRUE(db.IsInited());
    s.rankTierDistribution.clear();  // a setting file without the key
    // The table had good bounds just before this call. A failed Init has to drop them, or ranks
    // would go on being sorted by a setting no longer in force.
    db.Init(s);
    EXPECT_FALSE(db.IsInited());
    EXPECT_EQ(RankTierCalculator(db).GetMyRankTierInfo(50).nameRankTier, RankTier::Unknown)
        << "without bounds no rank gets a tier";
}

TEST(RankTierDB, BoundsFarOffTheBoardStayRanks) {
    RankTierDB db = Shipped();
    Setting s = Defaults();
    // A share this large gives a bound far beyond what an int holds, so it is held at 2147483647.
    // The negative share at the front is raised to a bound of 0, which leaves Challenger empty and
    // makes rank 1 a Master.
    s.rankTierDistribution.back() = 1e12;
    s.rankTierDistribution.front() = -1;
    db.Init(s);
    ASSERT_TRUE(db.IsInited());
    EXPECT_EQ(db.ValidEachRankTierInfos().front().calculatedMaxRank, 0);
    EXPECT_EQ(db.ValidEachRankTierInfos().back().calculatedMaxRank, 2147483647);
    EXPECT_EQ(RankTierCalculator(db).GetMyRankTierInfo(1).nameRankTier, RankTier::Master);
}

TEST(RankTierDB, AFaultyFileIsRefusedNamingTheField) {
    const std::string good(*FindAsset(RankTierDB::kAsset));
    struct Case {
        const char* what;
        std::string from, to;
        std::string expected;
    };
    // Each case swaps one piece of the shipped text and expects the complete message, with file,
    // record and field. The pieces must match the asset to the letter, including the line break
    // and indent before the Bronze_4 record.
    const Case cases[] = {
        {"tiers out of order", R"("tier": "Master")", R"("tier": "Diamond_1")",
         "assets/arena/rank_tiers.json: record 1 (Master): field 'tier': 'Diamond_1' is not the tier of this place, Master is"},
        {"a tier left out", R"(,
    {"tier": "Bronze_4", "nameKo": "브론즈 4", "icon": {"look": "medal", "color": "#965e30"}})", "",
         "assets/arena/rank_tiers.json: field 'tiers': must list the 18 tiers from Challenger to Bronze_4"},
        {"a misspelt key", R"("nameKo": "챌린저")", R"("nameKr": "챌린저")",
         "assets/arena/rank_tiers.json: record 0 (Challenger): field 'nameKr': unknown field"},
        {"an empty name", R"("nameKo": "마스터")", R"("nameKo": "")",
         "assets/arena/rank_tiers.json: record 1 (Master): field 'nameKo': is empty"},
        {"an unknown look", R"({"look": "crown")", R"({"look": "cup")",
         "assets/arena/rank_tiers.json: record 0 (Challenger): field 'icon.look': 'cup' is not a look the renderer knows"},
        {"a bad colour", R"("#ff5a5a")", R"("red")",
         "assets/arena/rank_tiers.json: record 0 (Challenger): field 'icon.color': 'red' is not a colour \"#rrggbb\""},
        {"no entry without a rank", R"("invalid")", R"("invalidEntry")",
         "assets/arena/rank_tiers.json: field 'invalidEntry': unknown field"},
        {"not JSON", "{", "[", "assets/arena/rank_tiers.json: not a JSON object (syntax error)"},
    };
    for (const Case& c : cases) {
        std::string text = good;
        const auto at = text.find(c.from);
        // If the asset has been reworded and the piece is gone, the test stops here, so that a
        // case is not run on an unchanged text.
        ASSERT_NE(at, std::string::npos) << c.what;
        // Only the first match is replaced. For the last case that is the brace opening the whole
        // file, which leaves the text broken as JSON.
        text.replace(at, c.from.size(), c.to);
        std::string error;
        EXPECT_FALSE(RankTierDB::Parse(text, &error)) << c.what;
        EXPECT_EQ(error, c.expected) << c.what;
    }
}

TEST(RankTierDB, TheGamesTableTakesItsBoundsFromAnAcceptedSetting) {
    SetLogSink([](LogLevel, std::string_view, std::string_view) {});
    Game game{3};
    EXPECT_FALSE(RankTierDB::Of(game).IsInited()) << "no setting accepted yet";
    EXPECT_TRUE(RankTierDB::ShippedLoadError(game).empty()) << RankTierDB::ShippedLoadError(game);

    game.Singleton<OnlineConfig>().serverUrl = "http://setting.test";
    auto http = std::make_unique<testing::FakeHttpClient>();
    // The route is set while the test still holds the client, since SetHttp takes ownership of it
    // below. One address gets the setting; any other request finds the server down.
    http->route = [](const HttpRequest& r) {
        if (r.url != "http://setting.test/ekp_andr_kr") return testing::FakeHttpClient::Down();
        return testing::FakeHttpClient::Ok(
            R"({"leaderboardSize": 1000, "minCompatVer": "0.0.0", "gatewayFunc": "http://gw.test/g",
                "rankTierDistribution": [0.01, 0.02, 0.03, 0.04, 0.05, 0.06, 0.07, 0.08, 0.09,
                                         0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 1.0]})");
    };
    game.SetHttp(std::move(http));
    auto& rs = game.CreateObject("managers").AddComponent<RemoteSetting>();
    EXPECT_FALSE(RankTierDB::Of(game).IsInited()) << "the built-in setting is in force, none accepted";
    // At most 200 steps of 0.025 seconds, five seconds of game time, and fewer once the setting is
    // accepted. The check after the loop tells success from running out of steps.
    for (int i = 0; i < 200 && rs.M_LoadResult() != RemoteSetting::LoadResult::OK; ++i) game.Step(0.025f);
    ASSERT_EQ(rs.M_LoadResult(), RemoteSetting::LoadResult::OK);
    const RankTierCalculator calc(game);
    EXPECT_TRUE(calc.IsReady());
    // A share of 0.01 on a board of 1000 puts the first bound at rank 10, so 10 is the last
    // Challenger and 11 the first Master, with 10 ranks above its tier.
    EXPECT_EQ(calc.GetMyRankTierInfo(10).nameRankTier, RankTier::Challenger);
    EXPECT_EQ(calc.GetMyRankTierInfo(11).nameRankTier, RankTier::Master);
    EXPECT_EQ(calc.GetMyRankTierInfo(11).offsetByUppserTier, 10);
    ResetLogSink();
}

}  // namespace
}  // namespace ew
