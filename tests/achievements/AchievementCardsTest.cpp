/*
 * Checks the achievement data and the reporter that uses it. The shipped cards must load and agree
 * with the platform's id map, and broken card records and id maps must be refused with an exact
 * message. The last test unlocks through the reporter and reads the result back from the game's
 * local services.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "achievements/AchievementCards.h"
#include "core/GameServicesIdentity.h"
#include "online/MyAchievement.h"
#include "platform/Game.h"
#include "platform/Trace.h"

namespace ew {
namespace {

TEST(AchievementCards, TheShippedCardsLoadAndNameEveryPlatformAchievementOnce) {
    Game game;
    const AchievementCards& shipped = AchievementCards::Shipped(game);
    EXPECT_EQ(AchievementCards::ShippedLoadError(game), "");
    ASSERT_EQ(shipped.cards.size(), 10u);
    std::set<std::string> unlocks;
    // Inserting into a set reports false for a name already there, so a name used by two cards
    // fails here and is printed. The count of 56 afterwards shows that none is left out, and the
    // id map must have the same size.
    for (const auto& c : shipped.cards)
        for (const auto& u : c.unlocks) EXPECT_TRUE(unlocks.insert(u).second) << u;
    EXPECT_EQ(unlocks.size(), 56u);
    EXPECT_EQ(MyAchievement::Of(game).Ids().size(), 56u);
    // The field's slime god waits for the slime card's top title.
    const AchievementCardDef* slimes = nullptr;
    for (const auto& c : shipped.cards)
        if (c.state == ObservableState::NumSlimeKill) slimes = &c;
    // An ASSERT rather than an EXPECT, because the next line dereferences the pointer.
    ASSERT_NE(slimes, nullptr);
    EXPECT_EQ(slimes->titles.back(), "슬라임 갓");
}

TEST(AchievementCards, ABadFileIsRefusedNamingTheRecordAndField) {
    // One valid record from which the cases below are made. Its 4 levels at 2 per star give 2
    // stars, which is what the case with three unlocks runs up against.
    const std::string good =
        R"({"id":1,"kind":"Cumulative","state":"NumSlimeKill","rule":{"type":"Fixed","init":0,"maxLevel":4,"perLevel":5},)"
        R"("titles":["a"],"goal":"g","unit":"u","reward":5,"levelsPerStar":2,"unlocks":["achievement_01"]})";
    auto with = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        // Replaces the first match only. The text to replace must occur in the record: otherwise
        // find returns npos and replace throws std::out_of_range.
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    struct Case {
        std::string cards;
        const char* error;
    };
    const char* kFile = "assets/achievements/cards.json: ";
    // Messages give the record's position counted from 0 and then its id. The first case appends a
    // second record with its unlocks emptied, so that the repeated id is what gets reported. In
    // the thresholds case, 5 followed by 5 shows that equal steps are refused too.
    const Case cases[] = {
        {good + "," + with(R"("unlocks":["achievement_01"])", R"("unlocks":[])"), "record 1 (id 1): field 'id': is used by an earlier card"},
        {with(R"("goal":"g",)", ""), "record 0 (id 1): field 'goal': is missing"},
        {with("Cumulative", "Base"), "record 0 (id 1): field 'state': a Base card cannot follow NumSlimeKill"},
        {with("Cumulative", "Counting"), "record 0 (id 1): field 'kind': 'Counting' is not a card kind"},
        {with(R"("type":"Fixed","init":0,"maxLevel":4,"perLevel":5)", R"("type":"Variable","init":0,"thresholds":[5,5])"),
         "record 0 (id 1): field 'rule.thresholds': must rise from each to the next"},
        {with(R"("init":0)", R"("init":1)"), "record 0 (id 1): field 'rule.init': must be 0 (a card new to a saved game starts at 0)"},
        {with(R"("type":"Fixed","init":0,"maxLevel":4,"perLevel":5)", R"("type":"Cata","init":0)"),
         "record 0 (id 1): field 'rule.type': the Cata rule is for CataComplete cards, and they take no other"},
        {with("achievement_01", "achievement_57"), "record 0 (id 1): field 'unlocks': 'achievement_57' is not one of achievement_01 .. achievement_56"},
        {with(R"(["achievement_01"])", R"(["achievement_01","achievement_02","achievement_03"])"),
         "record 0 (id 1): field 'unlocks': names 3 achievements but the card has 2 stars"},
        {with(R"("titles":["a"])", R"("titles":[])"), "record 0 (id 1): field 'titles': must be a list of at least 1 text"},
        {with(R"("reward":5)", R"("reward":"5")"), "record 0 (id 1): field 'reward': must be a number"},
        {with(R"("levelsPerStar")", R"("levelPerStar")"), "record 0 (id 1): field 'levelPerStar': unknown field"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AchievementCards::Parse(R"({"cards":[)" + c.cards + "]}", &error)) << c.cards;
        // The whole message is compared, so rewording an error in the parser means changing it
        // here as well.
        EXPECT_EQ(error, kFile + std::string(c.error));
    }
    std::string error;
    EXPECT_FALSE(AchievementCards::Parse("{\"cards\":[", &error));
    EXPECT_EQ(error, "assets/achievements/cards.json: not a JSON object (syntax error)");
    // The unchanged record must pass; without this check the refusals above could come from a
    // fault in the record itself.
    EXPECT_TRUE(AchievementCards::Parse(R"({"cards":[)" + good + "]}", &error)) << error;
}

TEST(MyAchievement, TheMapMustNameEachAchievementOnce) {
    std::string ids = "{";
    // Builds entries from achievement_01 to achievement_56, the number padded to two digits. The
    // closing brace is left off so that a 57th entry can be appended below.
    for (int i = 1; i <= 56; ++i) ids += fmt::format("{}\"achievement_{:02}\":\"id{}\"", i > 1 ? "," : "", i, i);
    std::string error;
    ASSERT_TRUE(MyAchievement::ParseIds(ids + "}", &error)) << error;
    EXPECT_FALSE(MyAchievement::ParseIds(ids + ",\"achievement_57\":\"x\"}", &error));
    EXPECT_EQ(error, "assets/achievements/platform_ids.json: field 'achievement_57': unknown field");
    EXPECT_FALSE(MyAchievement::ParseIds(R"({"achievement_01":"a"})", &error));
    // With 55 names absent, the message names the first missing one.
    EXPECT_EQ(error, "assets/achievements/platform_ids.json: field 'achievement_02': is missing");
}

// Signed out, the machine's own achievements record what the player unlocked.
TEST(MyAchievement, WhileSignedOutTheMachineKeepsTheUnlock) {
    Game game;
    MyAchievement& reporter = MyAchievement::Of(game);
    LogCapture log;
    reporter.UnlockAchievement("achievement_07");
    // A name outside the map is not recorded, so the list below holds achievement_07 alone.
    reporter.UnlockAchievement("achievement_99");
    EXPECT_EQ(game.localGameServices().UnlockedAchievements(), std::vector<std::string>{"achievement_07"});
    // The messages are checked only in builds that keep traces; the unlock itself is checked in
    // both.
    if constexpr (kTraceEnabled) {
        EXPECT_TRUE(log.Contains("I will report to achievement_07"));
        EXPECT_TRUE(log.Contains("Report achievement_07 : true"));
        EXPECT_TRUE(log.Contains("no achvmntID found for this achvmntName : achievement_99"));
    }
}

}  // namespace
}  // namespace ew
