// Score boards and achievements over HTTP: who may write and read, and what
// the server refuses before anything reaches the store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ServerClient.h"
#include "ServerFixture.h"

namespace ew::test {
namespace {

using nlohmann::json;

// Members are built in the order they are declared: the client needs the server's address, and
// both players register through the client. Moving a line up would use something not yet built.
class BoardsServerTest : public testing::Test {
protected:
    // The secret is passed apart from the player, so a test can name one account in the body and
    // sign with another's secret or with none.
    httplib::Result Submit(const Player& p, const std::string& board, const json& score, const std::string& secret) {
        return client.Post("/api/boards/" + board + "/scores", json{{"id", p.id}, {"score", score}}.dump(), secret);
    }
    // The query is appended after the id, so further parameters must start with an ampersand.
    httplib::Result Read(const Player& p, const std::string& query) {
        return client.Get("/api/boards/leaderboard_lvl_scores?id=" + p.id + query, p.secret);
    }

    TestServer server;
    ServerClient client{server.Url()};
    const Player a = client.Register("첫째");
    const Player b = client.Register("둘째");
};

TEST_F(BoardsServerTest, ScoresRankAcrossAccountsAndALowerReportIsTakenButNotStored) {
    ASSERT_EQ(Submit(a, "leaderboard_lvl_scores", 300, a.secret)->status, 200);
    ASSERT_EQ(Submit(b, "leaderboard_lvl_scores", 500, b.secret)->status, 200);
    // A lower score is not an error: the answer is still 200, but stored is false and best keeps
    // the 300 from before.
    auto lower = Submit(a, "leaderboard_lvl_scores", 100, a.secret);
    ASSERT_EQ(lower->status, 200);
    EXPECT_EQ(json::parse(lower->body), (json{{"board", "leaderboard_lvl_scores"}, {"stored", false}, {"best", 300}}));

    // The page asked for around the player still begins at rank 1 here, since only two accounts
    // have scores and both fit in ten rows.
    auto res = Read(a, "&from=player&rows=10");
    ASSERT_EQ(res->status, 200);
    const json page = json::parse(res->body);
    EXPECT_EQ(page["player"], (json{{"rank", 2}, {"id", a.id}, {"alias", "첫째"}, {"score", 300}}));
    ASSERT_EQ(page["rows"].size(), 2u);
    EXPECT_EQ(page["rows"][0], (json{{"rank", 1}, {"id", b.id}, {"alias", "둘째"}, {"score", 500}}));
    EXPECT_EQ(page["rows"][1]["id"], a.id);

    // Rows are clamped to 1..100; no entry yet is a null player.
    EXPECT_EQ(json::parse(Read(a, "&from=top&rows=0")->body)["rows"].size(), 1u);
    // This number is too large for 64 bits, yet it is clamped like any other large count and not
    // refused. Two rows come back because the board holds no more.
    EXPECT_EQ(json::parse(Read(a, "&rows=100000000000000000000000")->body)["rows"].size(), 2u);
    const Player c = client.Register("셋째");
    EXPECT_TRUE(json::parse(client.Get("/api/boards/leaderboard_lvl_scores?id=" + c.id, c.secret)->body)["player"].is_null());

    // Unlocking twice is allowed: the repeat answers with new set to false, and the list read
    // afterwards names the achievement once.
    ASSERT_EQ(client.Post("/api/achievements/achievement_03", json{{"id", a.id}}.dump(), a.secret)->status, 200);
    auto again = client.Post("/api/achievements/achievement_03", json{{"id", a.id}}.dump(), a.secret);
    EXPECT_EQ(json::parse(again->body), (json{{"achievement", "achievement_03"}, {"new", false}}));
    EXPECT_EQ(json::parse(client.Get("/api/achievements?id=" + a.id, a.secret)->body),
              (json{{"unlocked", {"achievement_03"}}}));
}

TEST_F(BoardsServerTest, AnotherAccountsSecretOrNoneIsRefusedAndChangesNothing) {
    ASSERT_EQ(Submit(a, "leaderboard_lvl_scores", 300, a.secret)->status, 200);
    // Player b's secret is valid for b, so the first pass shows that a working secret is not
    // enough; it must belong to the id in the request.
    for (const std::string& secret : {b.secret, std::string()}) {
        SCOPED_TRACE(secret.empty() ? "no secret" : "another's secret");
        EXPECT_EQ(Submit(a, "leaderboard_lvl_scores", 9999, secret)->status, 401);
        EXPECT_EQ(client.Post("/api/achievements/achievement_01", json{{"id", a.id}}.dump(), secret)->status, 401);
        EXPECT_EQ(client.Get("/api/boards/leaderboard_lvl_scores?id=" + a.id, secret)->status, 401);
        EXPECT_EQ(client.Get("/api/achievements?id=" + a.id, secret)->status, 401);
    }
    // The store is asked directly, because a refused status alone would not prove that the 9999
    // was left out.
    EXPECT_EQ(server.store().BestScore("leaderboard_lvl_scores", a.id), 300);
    EXPECT_TRUE(server.store().Achievements(a.id).empty());
}

TEST_F(BoardsServerTest, MalformedNamesRowsAndScoresAreRefusedWithAReason) {
    const std::string longName(65, 'x');
    // The body is used for posts only; for reads it stays empty. The last score case is one above
    // the largest signed 64-bit value and is written as plain text to reach the server digit for
    // digit.
    const struct {
        const char* what;
        bool post;
        std::string path, body;
    } cases[] = {
        {"board with a quote", true, "/api/boards/lvl'--/scores", json{{"id", a.id}, {"score", 1}}.dump()},
        {"board too long", true, "/api/boards/" + longName + "/scores", json{{"id", a.id}, {"score", 1}}.dump()},
        {"empty board", true, "/api/boards//scores", json{{"id", a.id}, {"score", 1}}.dump()},
        {"board with a blank", false, "/api/boards/a%20b?id=" + a.id, ""},
        {"score as text", true, "/api/boards/b/scores", json{{"id", a.id}, {"score", "1"}}.dump()},
        {"score with a fraction", true, "/api/boards/b/scores", json{{"id", a.id}, {"score", 1.5}}.dump()},
        {"score above 64 bits", true, "/api/boards/b/scores", "{\"id\":\"" + a.id + "\",\"score\":9223372036854775808}"},
        {"no score", true, "/api/boards/b/scores", json{{"id", a.id}}.dump()},
        {"not JSON", true, "/api/boards/b/scores", "score=1"},
        {"rows not a number", false, "/api/boards/b?id=" + a.id + "&rows=ten", ""},
        {"rows with junk", false, "/api/boards/b?id=" + a.id + "&rows=5;", ""},
        {"from sideways", false, "/api/boards/b?id=" + a.id + "&from=middle", ""},
        {"no id", false, "/api/boards/b", ""},
        {"achievement with a comma", true, "/api/achievements/a,b", json{{"id", a.id}}.dump()},
    };
    for (const auto& c : cases) {
        // Player a's own secret goes with each request, so a refusal is about the form of the
        // request and must be 400, not 401.
        auto res = c.post ? client.Post(c.path, c.body, a.secret) : client.Get(c.path, a.secret);
        ASSERT_TRUE(res) << c.what;
        EXPECT_EQ(res->status, 400) << c.what;
        // With exceptions turned off a body that is not JSON gives a discarded value, which fails
        // the object check below and prints the body instead of throwing.
        const json e = json::parse(res->body, nullptr, false);
        EXPECT_TRUE(e.is_object() && e.contains("error")) << c.what << ": " << res->body;
    }
    // The bad scores with a usable board name were aimed at board b, so a row there would mean
    // that one had been stored.
    EXPECT_TRUE(server.store().ReadBoard("b", a.id, false, 10).rows.empty());
    EXPECT_TRUE(server.store().Achievements(a.id).empty());
}

}  // namespace
}  // namespace ew::test
