/*
 * Checks the scores and achievements a game keeps on its own machine. Each test writes through the
 * service or puts raw text into an in-memory preference store, then reads back through the service
 * to see what it made of it. The fixture's helpers turn the callback interface into plain return
 * values, which works only because the answers arrive before the call returns.
 */
#include "platform/LocalGameServices.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/MemoryPrefStore.h"

namespace ew {
namespace {

using GS = GameServices;

class LocalGameServicesTest : public ::testing::Test {
protected:
    // Asks for rows around the player. If the callback has not run by the time the call returns,
    // the expectation fails and a default page is handed back, so the caller has something to
    // read.
    GS::ScorePage Page(const std::string& board, int rows = 10) {
        std::optional<GS::ScorePage> page;
        local.LoadScores(board, {GS::ScoreQuery::From::Player, rows}, [&](const GS::ScorePage& p) { page = p; });
        EXPECT_TRUE(page) << "answered inside the call";
        return page.value_or(GS::ScorePage{});
    }
    bool Submit(const std::string& board, std::int64_t score) {
        // No answer counts as a refusal, just as false does.
        std::optional<bool> ok;
        local.SubmitScore(board, score, [&](bool r) { ok = r; });
        return ok.value_or(false);
    }
    bool Unlock(const std::string& id) {
        std::optional<bool> ok;
        local.UnlockAchievement(id, [&](bool r) { ok = r; });
        return ok.value_or(false);
    }

    // Declared before the service, whose lambda reaches it through this, so it is built first and
    // destroyed last.
    std::unique_ptr<MemoryPrefStore> prefs = MakeMemoryPrefStore();
    LocalGameServices local{[this]() -> PrefStore& { return *prefs; }};
};

TEST_F(LocalGameServicesTest, ABoardOfOneKeepsTheBestScoreUnderThePlayersName) {
    const auto empty = Page("leaderboard_lvl_scores");
    EXPECT_TRUE(empty.valid && empty.local);
    EXPECT_FALSE(empty.player);
    EXPECT_TRUE(empty.rows.empty());

    EXPECT_TRUE(Submit("leaderboard_lvl_scores", 300));
    EXPECT_TRUE(Submit("leaderboard_lvl_scores", 120)) << "a lower report is taken";
    EXPECT_TRUE(Submit("leaderboard_best_scores", INT64_MIN));
    local.SetPlayerName("불꽃용");
    const auto page = Page("leaderboard_lvl_scores");
    ASSERT_TRUE(page.valid && page.local && page.player);
    EXPECT_EQ(page.player->rank, 1);
    EXPECT_EQ(page.player->score, 300);
    EXPECT_EQ(page.player->userName, "불꽃용");
    EXPECT_EQ(page.player->userId, LocalGameServices::kLocalPlayerId);
    ASSERT_EQ(page.rows.size(), 1u);
    EXPECT_EQ(page.rows[0].score, 300);
    EXPECT_EQ(Page("leaderboard_best_scores").player->score, INT64_MIN);

    // A damaged stored best is replaced by the next report, never read as a score.
    prefs->SetString(std::string(LocalGameServices::kBoardKeyPrefix) + "leaderboard_cata_scores", "12abc");
    EXPECT_FALSE(Page("leaderboard_cata_scores").player);
    EXPECT_TRUE(Submit("leaderboard_cata_scores", 7));
    EXPECT_EQ(Page("leaderboard_cata_scores").player->score, 7);
}

TEST_F(LocalGameServicesTest, AchievementsSurviveADamagedListAndRefuseIdsThatCannotBeKept) {
    // Empty pieces, the second a1 and the piece with a control byte drop out, leaving a1, a2 and
    // a3 in first-seen order.
    prefs->SetString(LocalGameServices::kAchievementsKey, ",a1,,a2,a1, \x01x,a3,");
    EXPECT_EQ(local.UnlockedAchievements(), (std::vector<std::string>{"a1", "a2", "a3"}));
    // A comma would split the id in two when the list is read back.
    for (const std::string& bad : std::vector<std::string>{"", "a,b", "a\nb", std::string(129, 'x')}) EXPECT_FALSE(Unlock(bad));
    EXPECT_TRUE(Unlock("a2")) << "again is no error";
    EXPECT_TRUE(Unlock("achievement_09"));
    EXPECT_EQ(local.UnlockedAchievements(), (std::vector<std::string>{"a1", "a2", "a3", "achievement_09"}));
    // The next unlock also rewrites the damaged text in its clean form.
    EXPECT_EQ(prefs->GetString(LocalGameServices::kAchievementsKey), "a1,a2,a3,achievement_09");
}

}  // namespace
}  // namespace ew
