/*
 * Drives MyLeaderBoard inside a real Game whose HTTP client and account boards are scripted
 * doubles, and checks what it reports, reads and remembers. Harness builds that game as if already
 * signed in and keeps raw pointers to the doubles, so a test can script answers first and inspect
 * the recorded calls afterwards. Board answers arrive inside the call unless BoardDouble is
 * deferred, in which case they wait for Flush; gateway answers need the game to be stepped with
 * RunSeconds. The last test leaves the boards alone and feeds edited board-identifier text to the
 * parser, comparing its exact error messages.
 */
#include <gtest/gtest.h>

#include <deque>
#include <fmt/format.h>

#include <map>

#include "core/GameRequests.h"
#include "core/GameServicesIdentity.h"
#include "core/Mng_Game.h"
#include "data/DBLocator.h"
#include "online/MyAzFunction.h"
#include "online/MyLeaderBoard.h"
#include "online/OnlineConfig.h"
#include "online/OnlineDoubles.h"
#include "online/RemoteSetting.h"
#include "platform/Assets.h"
#include "platform/Trace.h"

namespace ew {
namespace {

using testing::FakeHttpClient;
using Entry = GameServices::BoardEntry;
using Page = GameServices::ScorePage;
// Must begin with the serverUrl set in Harness. Requests are recognised as gateway calls by this
// prefix, and other addresses are answered as unreachable.
constexpr const char* kGateway = "http://gw.test/api/gateway";

// A signed-in account's boards: rows by board identifier, every report
// recorded; answers come at once, or wait for Flush when `deferred`.
class BoardDouble : public testing::FakeGameServices {
public:
    std::map<std::string, std::vector<Entry>> rows;
    // The player's own entry on a board, handed back for whatever kind of query is made. A board
    // without an entry here gives a valid page with no player, which is a different answer from a
    // refused read.
    std::map<std::string, Entry> mine;
    std::vector<std::pair<std::string, std::int64_t>> reports;
    std::vector<std::string> reads;
    // Read when a call is made, not when its answer is delivered: a deferred answer keeps the
    // value that held at the call, even if the flag changes before Flush.
    bool refuse = false;
    bool deferred = false;

    BoardDouble() { authenticated = true; }
    void SubmitScore(const std::string& board, std::int64_t score, SubmitCallback done) override {
        // Recorded before the answer is decided, so refused reports are in the list too.
        reports.emplace_back(board, score);
        const bool ok = !refuse;
        Later([done, ok] {
            if (done) done(ok);
        });
    }
    void LoadScores(const std::string& board, ScoreQuery query, PageCallback done) override {
        reads.push_back(board);
        // The page is filled now and copied into the callback, so entries added to rows or mine
        // afterwards show up in later reads but not in this one.
        Page page;
        page.valid = !refuse;
        if (!refuse) {
            if (auto it = mine.find(board); it != mine.end()) page.player = it->second;
            // Ranked rows go to queries from the top, cut at the requested count; other queries
            // get just the player's entry.
            if (query.from == ScoreQuery::From::Top)
                for (const Entry& e : rows[board])
                    if (static_cast<int>(page.rows.size()) < query.rows) page.rows.push_back(e);
        }
        Later([done, page] {
            if (done) done(page);
        });
    }
    // Runs until the queue is empty, so answers queued by the callbacks themselves are delivered
    // in the same call. A report followed by a read from its callback therefore completes in one
    // Flush.
    void Flush() {
        while (!_pending.empty()) {
            // Taken off the queue before it runs, so a callback that queues more or flushes again
            // cannot meet the same answer twice.
            auto f = std::move(_pending.front());
            _pending.pop_front();
            f();
        }
    }

private:
    void Later(std::function<void()> f) {
        if (deferred) _pending.push_back(std::move(f));
        else f();
    }
    std::deque<std::function<void()>> _pending;
};

// The online managers and the leaderboards against a scripted gateway, signed in.
struct Harness {
    Game game{5};
    // Borrowed pointers: ownership of both doubles passes to the game in the constructor, so they
    // must not be deleted here or used after the game is gone.
    FakeHttpClient* http = nullptr;
    BoardDouble* boards = nullptr;
    Mng_Game* mng = nullptr;
    // Looked up anew for each gateway request, so a test may replace it at any time after
    // construction. Until then the gateway is unreachable.
    std::function<FakeHttpClient::Reply(const HttpRequest&)> gateway = [](const HttpRequest&) {
        return FakeHttpClient::Down();
    };

    Harness() {
        SetLogSink([](LogLevel, std::string_view, std::string_view) {});
        game.Singleton<OnlineConfig>().serverUrl = "http://gw.test";
        auto h = std::make_unique<FakeHttpClient>();
        http = h.get();
        // Captures this, so a Harness must stay where it was built; a copied or moved one would
        // still route through the old object. Searching backwards from position 0 can match at the
        // start alone, which makes it a prefix test.
        http->route = [this](const HttpRequest& r) {
            return r.url.rfind(kGateway, 0) == 0 ? gateway(r) : FakeHttpClient::Down();
        };
        game.SetHttp(std::move(h));
        auto b = std::make_unique<BoardDouble>();
        boards = b.get();
        game.SetGameServices(std::move(b));
        auto& o = game.CreateObject("managers");
        o.AddComponent<DBLocator>();
        mng = &o.AddComponent<Mng_Game>();
        o.AddComponent<RemoteSetting>();
        o.AddComponent<MyAzFunction>();
        // Written straight into the identity, so no sign-in has to run first. The id matches the
        // one used in the boards' own entries.
        auto& id = game.Singleton<GameServicesIdentity>();
        id.isConnected = true;
        id.playerId = "acct-1";
        id.alias = "용사";
        MyLeaderBoard::Of(game).Install(o);
    }
    ~Harness() { ResetLogSink(); }
    MyLeaderBoard& lb() { return MyLeaderBoard::Of(game); }
    // Forty steps of 0.025 s make one second: 0.5 gives 20 steps and 0.2 gives 8. A fraction of a
    // step is rounded up.
    void RunSeconds(double s) {
        for (int i = 0; i < s * 40; ++i) game.Step(0.025f);
    }
    std::vector<std::string> GatewayBodies() const {
        std::vector<std::string> out;
        for (const auto& s : http->sent)
            if (s.request.url.rfind(kGateway, 0) == 0) out.push_back(s.request.body);
        return out;
    }
};

TEST(Leaderboard, TheArenaScoreAddsEachWinToTheLastKnownTotal) {
    Harness h;
    h.boards->deferred = true;
    // Rank 40 with 100 points, the total the board already holds before the game has read it.
    h.boards->mine[MyLeaderBoard::kPvpBoard] = {40, "acct-1", 100, ""};
    // The first win: the entry is not known yet, so nothing goes out but the read.
    h.lb().SubmitPvpDeltaScore(25);
    EXPECT_TRUE(h.boards->reports.empty());
    EXPECT_EQ(h.boards->reads, std::vector<std::string>{MyLeaderBoard::kPvpBoard});
    h.boards->Flush();
    ASSERT_TRUE(h.lb().MyPvpScore());
    EXPECT_EQ(h.lb().MyPvpScore()->score, 100);

    // The second adds its points to what was read, and the board's yes makes it the known total.
    h.lb().SubmitPvpDeltaScore(30);
    h.boards->Flush();
    ASSERT_EQ(h.boards->reports.size(), 1u);
    // 130 is the 100 that was read plus this win's 30. The first win's 25 led to the read and is
    // not part of the sum.
    EXPECT_EQ(h.boards->reports[0], std::make_pair(std::string(MyLeaderBoard::kPvpBoard), std::int64_t{130}));
    EXPECT_EQ(h.lb().MyPvpScore()->score, 130);

    // A refused report keeps the old total: the next win adds to it again.
    h.boards->refuse = true;
    h.lb().SubmitPvpDeltaScore(10);
    h.boards->Flush();
    EXPECT_EQ(h.lb().MyPvpScore()->score, 130);
    h.boards->refuse = false;
    h.lb().SubmitPvpDeltaScore(10);
    h.boards->Flush();
    // 130 + 10. The refused 10 left no trace in the known total, otherwise this would be 150.
    EXPECT_EQ(h.boards->reports.back().second, 140);
}

TEST(Leaderboard, APlayerNotOnTheArenaBoardYetStartsFromTheFirstWin) {
    Harness h;
    // Answered at once, since the double is not deferred yet: a valid page without the player.
    // That settles that there is no entry, so the next win can be reported without another read.
    h.lb().UpdateMyPvpScore();
    EXPECT_FALSE(h.lb().MyPvpScore());
    // Read well without the player: the first win's points make the entry, which is then read.
    h.boards->deferred = true;
    h.lb().SubmitPvpDeltaScore(12);
    ASSERT_EQ(h.boards->reports.size(), 1u);
    EXPECT_EQ(h.boards->reports[0].second, 12);
    // Put on the board between the report and its answer. The read that follows the accepted
    // report is made during Flush, so its page already holds this entry; rank 900 proves the value
    // came from the board and not from the reported 12.
    h.boards->mine[MyLeaderBoard::kPvpBoard] = {900, "acct-1", 12, ""};
    h.boards->Flush();
    h.boards->Flush();
    ASSERT_TRUE(h.lb().MyPvpScore());
    EXPECT_EQ(h.lb().MyPvpScore()->rank, 900);
    h.lb().SubmitPvpDeltaScore(8);
    h.boards->Flush();
    // 12 from the entry just read plus 8.
    EXPECT_EQ(h.boards->reports.back().second, 20);

    // A board that could not be read says nothing about the player: the win waits for a read.
    Harness refused;
    refused.boards->refuse = true;
    refused.lb().UpdateMyPvpScore();
    refused.lb().SubmitPvpDeltaScore(12);
    EXPECT_TRUE(refused.boards->reports.empty());
}

TEST(Leaderboard, ScoresGoToTheAccountsBoardsOrThisMachinesAndNeverForAFlaggedPlayer) {
    struct Case {
        const char* what;
        bool connected, flagged;
        // Expected number of reports on the account's boards: one for each of the five submits
        // below, or none.
        std::size_t toAccount;
        bool onMachine;
    };
    const Case cases[] = {
        {"signed in", true, false, 5, false},
        {"not signed in", false, false, 0, true},
        {"flagged, signed in", true, true, 0, false},
        {"flagged, not signed in", false, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        // Changed after the leaderboards were installed, so the rows also check that the
        // destination is chosen when a score is submitted.
        h.game.Singleton<GameServicesIdentity>().isConnected = c.connected;
        h.mng->Guard().isSheHackedBefore = c.flagged;
        // Five different values, so a score that lands on the wrong board cannot pass for the
        // right one. The 323 is read back below and the 77 serves the arena check.
        h.lb().SubmitSumScore(323);
        h.lb().SubmitLvlScore(250);
        h.lb().SubmitCataScore(73);
        h.lb().SubmitPowerLvl(9000);
        h.lb().SubmitPvpTotalScore(77);
        EXPECT_EQ(h.boards->reports.size(), c.toAccount);
        Page local;
        // The result is examined on the next line, so this relies on the machine's own boards
        // answering within the call.
        h.game.localGameServices().LoadScores(MyLeaderBoard::kBestBoard, {}, [&](const Page& p) { local = p; });
        EXPECT_EQ(local.player.has_value(), c.onMachine);
        if (c.onMachine) {
            EXPECT_EQ(local.player->score, 323);
        }
        // What the simulator reports: the score each board took.
        EXPECT_EQ(h.lb().TakenScores().size(), c.toAccount + (c.onMachine ? 5u : 0u));

        // The arena's running score reads back from whichever boards took it.
        h.boards->mine[MyLeaderBoard::kPvpBoard] = {3, "acct-1", 66, ""};
        h.lb().UpdateMyPvpScore();
        if (c.flagged) {
            EXPECT_FALSE(h.lb().MyPvpScore());
        } else {
            ASSERT_TRUE(h.lb().MyPvpScore()) << "read from " << (c.connected ? "the account" : "this machine");
            EXPECT_EQ(h.lb().MyPvpScore()->score, c.connected ? 66 : 77);
        }
    }
}

TEST(Leaderboard, TheSumEntryReachesTheWaitingCallbackOnceAValidAnswerHoldsIt) {
    Harness h;
    h.boards->deferred = true;
    int calls = 0;
    Entry got;
    h.lb().UpdateSumScoreLeaderBoardData([&](const Entry& e, bool) {
        ++calls;
        got = e;
    });
    h.boards->refuse = true;
    h.boards->Flush();
    EXPECT_EQ(calls, 0) << "an invalid answer changes nothing";
    h.boards->refuse = false;
    h.boards->mine[MyLeaderBoard::kBestBoard] = {7, "acct-1", 323, ""};
    h.lb().UpdateSumScoreLeaderBoardData([&](const Entry& e, bool) {
        ++calls;
        got = e;
    });
    // The entry is on the board by now, so both queued answers hold it. Passing null still
    // replaces the callback given just before, and neither answer has anyone to call.
    h.lb().UpdateSumScoreLeaderBoardData(nullptr);
    h.boards->Flush();
    EXPECT_EQ(calls, 0) << "the newest caller waits, and it asked for nothing";
    h.lb().UpdateSumScoreLeaderBoardData([&](const Entry& e, bool) {
        ++calls;
        got = e;
    });
    // Takes the place of the callback above and leaves got alone. The first answer uses it up, so
    // the second finds nobody waiting and the count stops at 1.
    h.lb().UpdateSumScoreLeaderBoardData([&](const Entry&, bool) { ++calls; });
    h.boards->Flush();
    EXPECT_EQ(calls, 1) << "two answers, one waiting callback";
    // The replaced callback would have copied the board's rank 7 into got.
    EXPECT_EQ(got.rank, 0) << "the replaced callback was not called";
}

TEST(Leaderboard, TheLoadersTopPlayerIsTheBoardsLeaderAsTheGatewayKnowsThem) {
    Harness h;
    const int red = static_cast<int>(CharSkinName::Dra_Red);
    // The leader's name here differs from the alias the gateway gives for the same id, so the
    // checks can tell which source a line was built from.
    h.boards->rows[MyLeaderBoard::kBestBoard] = {{1, "lead-1", 999, "보드의 이름"}, {2, "x", 5, ""}};
    h.boards->rows[MyLeaderBoard::kPvpBoard] = {{1, "lead-2", 50, ""}};
    h.gateway = [red](const HttpRequest& r) {
        // The quotes are part of the search, so the id has to match as a whole. A body without it
        // gets the second leader's reply.
        if (r.body.find("\"lead-1\"") != std::string::npos)
            return FakeHttpClient::Ok(fmt::format(R"({{"_id":"lead-1","_alias":"불꽃왕","skinID":{}}})", red));
        // A skin the unit table has no dragon for.
        return FakeHttpClient::Ok(R"({"_id":"lead-2","_alias":"투사","skinID":999999})");
    };
    auto& req = GameRequests::Of(h.game);
    // Before the gateway answers, the board's own name of its leader.
    EXPECT_EQ(req.topPlayer.Ask(false)->alias, "보드의 이름");
    h.lb().Init();
    h.RunSeconds(0.5);
    const TopPlayerLine general = *req.topPlayer.Ask(false);
    EXPECT_EQ(general.competitionName, "종합순위");
    EXPECT_EQ(general.alias, "불꽃왕");
    EXPECT_EQ(general.skin, CharSkinName::Dra_Red);
    const TopPlayerLine arena = *req.topPlayer.Ask(true);
    EXPECT_EQ(arena.competitionName, "투기장순위");
    EXPECT_EQ(arena.alias, "투사");
    EXPECT_NE(arena.skin, static_cast<CharSkinName>(999999)) << "not a dragon of the table: the player's own instead";
    bool askedForBoth = false;
    // Compared as a whole string, so field order and the space after the colon count.
    for (const auto& body : h.GatewayBodies()) askedForBoth |= body == R"({"opCode":12,"_id": "lead-2"})";
    EXPECT_TRUE(askedForBoth);
}

TEST(Leaderboard, OnThisMachinesBoardThePlayerLeadsWithoutAskingTheGateway) {
    Harness h;
    h.game.Singleton<GameServicesIdentity>().isConnected = false;
    // With no alias to show, the line falls back to the word expected below.
    h.game.Singleton<GameServicesIdentity>().alias.clear();
    h.lb().SubmitSumScore(42);
    h.lb().Init();
    h.RunSeconds(0.2);
    EXPECT_EQ(GameRequests::Of(h.game).topPlayer.Ask(false)->alias, "나");
    // The HTTP double records requests even when they fail, so an empty list means the gateway was
    // not contacted, not merely that it did not answer.
    EXPECT_TRUE(h.GatewayBodies().empty());
}

TEST(Leaderboard, TheBoardIdentifiersAreCheckedAsAWhole) {
    // No Harness here, so the log is silenced and restored by hand.
    SetLogSink([](LogLevel, std::string_view, std::string_view) {});
    Game game{1};
    EXPECT_TRUE(MyLeaderBoard::ShippedLoadError(game).empty()) << MyLeaderBoard::ShippedLoadError(game);
    EXPECT_EQ(MyLeaderBoard::ShippedBoardIds(game).size(), 5u);
    ResetLogSink();

    const std::string good(*FindAsset(MyLeaderBoard::kAsset));
    struct Case {
        const char* what;
        // The first occurrence of from in the shipped text is replaced by to, and expected is the
        // complete message. Each row breaks one thing, so the other boards stay valid.
        std::string from, to, expected;
    };
    const std::string file = "assets/online/leaderboards.json: ";
    const Case cases[] = {
        {"a board left out", R"("leaderboard_power_level": "leaderboard_power_level")", R"("x": "y")",
         file + "field 'boards.x': unknown field"},
        {"an empty identifier", R"("leaderboard_lvl_scores": "leaderboard_lvl_scores")", R"("leaderboard_lvl_scores": "")",
         file + "field 'boards.leaderboard_lvl_scores': must be 1 to 64 characters"},
        {"an identifier that is not a name", R"("leaderboard_best_scores": "leaderboard_best_scores")",
         R"("leaderboard_best_scores": "../best")",
         file + "field 'boards.leaderboard_best_scores': '../best' may hold only letters, digits, '_', '-' and '.'"},
        {"two boards on one identifier", R"("leaderboard_cata_scores": "leaderboard_cata_scores")",
         R"("leaderboard_cata_scores": "leaderboard_lvl_scores")",
         file + "field 'boards.leaderboard_cata_scores': 'leaderboard_lvl_scores' is the identifier of another board too"},
        {"not a text", R"("leaderboard_pvp_scores": "leaderboard_pvp_scores")", R"("leaderboard_pvp_scores": 7)",
         file + "field 'boards.leaderboard_pvp_scores': must be a text"},
        {"not JSON", "{", "[", file + "not a JSON object (syntax error)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = good;
        const auto at = text.find(c.from);
        // Stops the case if the asset's spelling or spacing has changed; without a match the
        // unedited text would parse and the failure would mislead.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        std::string error;
        EXPECT_FALSE(MyLeaderBoard::ParseBoardIds(text, &error));
        EXPECT_EQ(error, c.expected);
    }
    std::string error;
    // Four of the five boards are absent, but the message names a single one: parsing gives up at
    // the first problem.
    auto missing = MyLeaderBoard::ParseBoardIds(R"({"boards": {"leaderboard_best_scores": "a"}})", &error);
    EXPECT_FALSE(missing);
    EXPECT_EQ(error, file + "field 'boards.leaderboard_lvl_scores': is missing");
}

}  // namespace
}  // namespace ew
