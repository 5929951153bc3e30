// Two players' game services against the real server on 127.0.0.1: the level
// board and achievements as each account reads them back.
#include <gtest/gtest.h>

#include <optional>
#include <tuple>
#include <string>
#include <vector>

#include "platform/MemoryPrefStore.h"
#include "platform/curl/CurlHttpClient.h"
#include "platform/curl/LoopbackServer.h"
#include "platform/gameservices/ServerGameServices.h"
#include "server/ServerFixture.h"

namespace ew {
namespace {

using GS = GameServices;
constexpr const char* kLevelBoard = "leaderboard_lvl_scores";

// One player's device: its own preference store and game service, sharing the HTTP client and
// server with the other.
struct Machine {
    Machine(CurlHttpClient& http, const std::string& url, const std::string& alias)
        : gs(http, *prefs, url, alias) {
        gs.Activate(false);
    }
    // Declared before gs, because members are built in declaration order and gs is constructed
    // with a reference to this store.
    std::unique_ptr<MemoryPrefStore> prefs = MakeMemoryPrefStore();
    ServerGameServices gs;
};

class BoardsEndToEnd : public ::testing::Test {
protected:
    // Both machines are polled on each pass, so a callback of either one can arrive whichever of
    // them the test is waiting for.
    template <typename Pred>
    void Frames(Pred done) {
        test::DriveUntil(http, [&] {
            for (auto* m : {&first, &second}) m->gs.Poll(0);
            return done();
        });
    }
    void SignIn(Machine& m) {
        // The optional keeps "no answer yet" apart from an answer of false.
        std::optional<bool> ok;
        m.gs.Authenticate([&](bool r) { ok = r; });
        Frames([&] { return ok.has_value(); });
        ASSERT_EQ(ok, true);
    }
    bool Submit(Machine& m, std::int64_t level) {
        std::optional<bool> ok;
        m.gs.SubmitScore(kLevelBoard, level, [&](bool r) { ok = r; });
        Frames([&] { return ok.has_value(); });
        // A submission that got no answer counts as failed.
        return ok.value_or(false);
    }
    GS::ScorePage Read(Machine& m, GS::ScoreQuery q) {
        std::optional<GS::ScorePage> page;
        m.gs.LoadScores(kLevelBoard, q, [&](const GS::ScorePage& p) { page = p; });
        Frames([&] { return page.has_value(); });
        return page.value_or(GS::ScorePage{});
    }

    // The order matters: the machines need the server's address and the client when they are
    // built, and being destroyed first, they do not outlive either.
    test::TestServer server;
    CurlHttpClient http;
    Machine first{http, server.Url(), "첫째용"};
    Machine second{http, server.Url(), "둘째용"};
};

TEST_F(BoardsEndToEnd, TwoAccountsLevelsAppearInOrderAndEachReadsItsOwnRank) {
    SignIn(first);
    SignIn(second);
    EXPECT_TRUE(Submit(first, 250));
    EXPECT_TRUE(Submit(second, 700));
    // 120 comes after 250 and is accepted, but the board below still shows 250 for this player.
    EXPECT_TRUE(Submit(first, 120)) << "a lower level is taken and the best stays";

    const auto top = Read(first, {GS::ScoreQuery::From::Top, 10});
    ASSERT_TRUE(top.valid);
    EXPECT_FALSE(top.local);
    ASSERT_EQ(top.rows.size(), 2u);
    EXPECT_EQ(top.rows[0].userId, second.gs.UserId());
    EXPECT_EQ(top.rows[0].userName, "둘째용");
    EXPECT_EQ(top.rows[0].score, 700);
    EXPECT_EQ(top.rows[0].rank, 1);
    EXPECT_EQ(top.rows[1].userId, first.gs.UserId());
    EXPECT_EQ(top.rows[1].score, 250);
    EXPECT_EQ(top.rows[1].rank, 2);

    // Each account asks for its own entry, so the ranks must agree with the shared page: 250 is
    // second and 700 first.
    for (auto [m, rank, score] : {std::tuple{&first, 2, 250}, std::tuple{&second, 1, 700}}) {
        std::optional<GS::BoardEntry> got;
        // The callback may be given a null entry, so the fact that it answered is kept apart from
        // the entry itself. The entry is copied out for use after the callback has returned.
        bool answered = false;
        m->gs.LoadPlayerScore(kLevelBoard, [&](const GS::BoardEntry* e) {
            answered = true;
            if (e) got = *e;
        });
        Frames([&] { return answered; });
        ASSERT_TRUE(got);
        EXPECT_EQ(got->rank, rank);
        EXPECT_EQ(got->score, score);
        EXPECT_EQ(got->userId, m->gs.UserId());
    }

    std::optional<bool> unlocked;
    first.gs.UnlockAchievement("achievement_01", [&](bool ok) { unlocked = ok; });
    Frames([&] { return unlocked.has_value(); });
    EXPECT_EQ(unlocked, true);
    // Read straight from the server's store: the unlock must land on the first account and leave
    // the second one empty.
    EXPECT_EQ(server.store().Achievements(first.gs.UserId()), (std::vector<std::string>{"achievement_01"}));
    EXPECT_TRUE(server.store().Achievements(second.gs.UserId()).empty());

    // The next run on the first machine knows what it unlocked before.
    ServerGameServices nextRun(http, *first.prefs, server.Url(), "첫째용");
    // This service starts on the first machine's preference store, which is how it comes back as
    // the same user.
    nextRun.Activate(false);
    std::optional<bool> signedIn;
    nextRun.Authenticate([&](bool ok) { signedIn = ok; });
    // Frames() polls only the two machines of the fixture, so the new service needs its own loop.
    // It waits for the achievements as well as the sign-in, because the sign-in answer alone does
    // not promise that the list has arrived.
    test::DriveUntil(http, [&] {
        nextRun.Poll(0);
        return signedIn && !nextRun.UnlockedAchievements().empty();
    });
    EXPECT_EQ(signedIn, true);
    EXPECT_EQ(nextRun.UserId(), first.gs.UserId());
    EXPECT_EQ(nextRun.UnlockedAchievements(), (std::vector<std::string>{"achievement_01"}));
}

}  // namespace
}  // namespace ew
