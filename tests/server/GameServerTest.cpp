/*
 * Exercises the game's HTTP server from outside: settings, accounts, saves, device changes,
 * reports and the match board. Small helpers build request bodies as text, a client posts them to
 * one of two gateway endpoints, and the opCode in the body picks the operation. Tests check the
 * answer and often look into the server's store as well, since a refusal must also leave the data
 * alone. Most player operations need the account's secret, while the match board is read without
 * one. The last test skips HTTP and checks the strength curve directly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "Matchboard.h"
#include "ServerClient.h"
#include "ServerFixture.h"
#include "core/BuildConfig.h"

namespace ew::test {
namespace {

using nlohmann::json;

std::string Op(int op, const std::string& id) {
    return "{\"opCode\":" + std::to_string(op) + ",\"_id\": \"" + id + "\"}";
}
// The data is pasted in without quotes or checks, so a test can send text that is not JSON. It
// comes last, and the final brace closes the request, not the save.
std::string Save101(const std::string& id, const std::string& data) {
    return "{\"opCode\":101,\"_id\":\"" + id + "\",\"data\":" + data + "}";
}
std::string Save201(const std::string& id, const std::string& data) {
    return "{\"opCode\":201,\"_id\":\"" + id + "\",\"alias\":\"용사\",\"data\":" + data + "}";
}
// Throws if the body is not JSON, which fails the test, so answers that may be plain text are
// compared as strings instead.
json Body(const httplib::Result& r) { return json::parse(r->body); }

class GameServerTest : public testing::Test {
protected:
    // The server is declared first because the client takes its address while being built.
    TestServer server;
    ServerClient client{server.Url()};
};

TEST_F(GameServerTest, DefaultSettingPointsTheGameAtThisServer) {
    auto res = client.Get("/ekp_andr_kr");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    const json s = Body(res);
    EXPECT_EQ(s["date"], 201007);
    EXPECT_EQ(s["leaderboardSize"], 5894);
    EXPECT_EQ(s["MatchboardSize"], 80000);
    EXPECT_DOUBLE_EQ(s["adsNetworkBRatio"].get<double>(), 0.1);
    EXPECT_DOUBLE_EQ(s["adsNetworkARatio"].get<double>(), 0.4);
    EXPECT_DOUBLE_EQ(s["adsNetworkCRatio"].get<double>(), 0.5);
    // Eighteen steps, the last of which has to reach 100.
    ASSERT_EQ(s["rankTierDistribution"].size(), 18u);
    EXPECT_DOUBLE_EQ(s["rankTierDistribution"][17].get<double>(), 100.0);
    EXPECT_TRUE(s["announcement"].is_array() && s["announcement"].empty());
    // Compared with the build's own version and not a fixed number, so the test still holds after
    // a version change.
    EXPECT_EQ(s["minCompatVer"], BuildSwitches::FromBuild().version);
    // Both gateway addresses carry the address this server runs at, so a game that reads the
    // setting sends its later requests here.
    EXPECT_EQ(s["gatewayFunc"], server.Url() + "/api/gateway");
    EXPECT_EQ(s["gateway2Func"], server.Url() + "/api/gateway2");
    EXPECT_TRUE(s.contains("fbSharePostUrl"));
    for (const char* coupon : {"dailyCoupon", "individualCoupon"}) {
        for (const char* key : {"code", "userName", "minLvlToUse", "numCoin", "numJewel", "itemIDs", "itemQties", "draSkinID"})
            EXPECT_TRUE(s[coupon].contains(key)) << coupon << "." << key;
        EXPECT_EQ(s[coupon]["code"], "");
    }

    auto alt = client.Get("/api/ekp/alt_setting_addr");
    ASSERT_TRUE(alt);
    EXPECT_EQ(Body(alt), (json{{"andr_kr", ""}})) << "the empty text: no alternative";
}

TEST(GameServerSettingFile, IsServedAsIsAndReReadWhenItChanges) {
    // The process id in the name keeps test runs that go on at the same time from overwriting each
    // other's file.
    const auto path = std::filesystem::temp_directory_path() / ("ew-setting-" + std::to_string(getpid()) + ".json");
    // The blanks and the Korean text would show at once if the file were parsed and written out
    // again, since the answer must equal it byte for byte.
    const std::string first = "{ \"leaderboardSize\": 10, \"MatchboardSize\": 50, \"note\": \"운영\" }";
    std::ofstream(path) << first;
    TestServer server({path.string(), "http://alt.example/ekp_andr_kr"});
    ServerClient client(server.Url());
    EXPECT_EQ(client.Get("/ekp_andr_kr")->body, first);
    EXPECT_EQ(Body(client.Get("/api/ekp/alt_setting_addr"))["andr_kr"], "http://alt.example/ekp_andr_kr");
    // The board follows the served setting: rank 999 is clamped to its 50.
    EXPECT_EQ(Body(client.Gateway("{\"opCode\":11,\"rank\": 999}"))["rank"], 50);

    const std::string second = "{\"leaderboardSize\": 20, \"MatchboardSize\": 70}";
    // The stream is a temporary that closes at the end of the statement, so the whole file is
    // written before the next request reads it.
    std::ofstream(path, std::ios::trunc) << second;
    EXPECT_EQ(client.Get("/ekp_andr_kr")->body, second);
    EXPECT_EQ(Body(client.Gateway("{\"opCode\":11,\"rank\": 999}"))["rank"], 70);

    // A broken edit keeps the last good file in service.
    std::ofstream(path, std::ios::trunc) << "{\"leaderboardSize\": 3, oops";
    EXPECT_EQ(client.Get("/ekp_andr_kr")->body, second);
    // A file that has gone is treated like a broken one: the last good text stays in service.
    std::filesystem::remove(path);
    EXPECT_EQ(client.Get("/ekp_andr_kr")->body, second);
}

TEST_F(GameServerTest, AccountsSignInClaimOnAnotherMachineAndRename) {
    const Player a = client.Register("용사");
    ASSERT_EQ(a.id.size(), 32u);
    ASSERT_EQ(a.secret.size(), 64u);
    // Three groups of four characters and two dashes make 14.
    EXPECT_EQ(a.code.size(), 14u);
    EXPECT_EQ(a.alias, "용사");

    auto ok = client.Post("/api/account/signin", json{{"id", a.id}}.dump(), a.secret);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200);
    EXPECT_EQ(Body(ok), (json{{"id", a.id}, {"alias", "용사"}}));
    EXPECT_EQ(client.Post("/api/account/signin", json{{"id", a.id}}.dump(), std::string(64, '0'))->status, 401);
    EXPECT_EQ(client.Post("/api/account/signin", json{{"id", a.id}}.dump())->status, 401);

    // The second machine types the code in lower case with blanks.
    std::string typed;
    // A code such as ABCD-EFGH-JKLM would be sent as abcd, two blanks, efgh, two blanks, jklm. The
    // server has to undo both the case and the separators.
    for (char c : a.code) typed += c == '-' ? std::string("  ") : std::string(1, static_cast<char>(std::tolower(c)));
    auto claim = client.Post("/api/account/claim", json{{"code", typed}}.dump());
    ASSERT_EQ(claim->status, 200);
    const json b = Body(claim);
    EXPECT_EQ(b["id"], a.id);
    EXPECT_EQ(b["code"], a.code);
    // Claiming hands out a further secret for the same account and leaves the first one valid,
    // which the save below relies on.
    EXPECT_NE(b["secret"], a.secret);
    EXPECT_EQ(client.Post("/api/account/claim", json{{"code", "AAAA-AAAA-AAAA"}}.dump())->status, 404);

    // The save written on machine B is read on machine A: both secrets work.
    ASSERT_EQ(client.Gateway(Save101(a.id, "{\"from\":\"B\"}"), b["secret"])->status, 200);
    EXPECT_EQ(client.Gateway(Op(102, a.id), a.secret)->body, "{\"from\":\"B\"}");

    // The rename is signed with the second machine's secret and then seen through the first one's,
    // so the alias belongs to the account and not to the machine.
    auto renamed = client.Post("/api/account/alias", json{{"id", a.id}, {"alias", "새용사"}}.dump(), b["secret"]);
    ASSERT_EQ(renamed->status, 200);
    EXPECT_EQ(Body(client.Post("/api/account/signin", json{{"id", a.id}}.dump(), a.secret))["alias"], "새용사");
}

TEST_F(GameServerTest, AliasesAreOneToTwentyFourCharactersWithoutControls) {
    // The two cases of 24 and the one of 25 mark the upper edge. The Korean alias takes three
    // bytes for each syllable, so a limit counted in bytes would wrongly refuse it.
    const struct {
        std::string alias;
        int status;
    } cases[] = {
        {"", 400},
        {std::string(25, 'a'), 400},
        {"tab\there", 400},
        {"\xc2\x85next", 400},  // a C1 control
        {std::string(24, 'a'), 200},
        {"가나다라마바사아자차카타파하가나다라마바사아자차", 200},  // 24 syllables, 72 bytes
    };
    for (const auto& c : cases) {
        auto res = client.Post("/api/account/register", json{{"alias", c.alias}}.dump());
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status) << c.alias;
    }
    // An alias of the wrong type and a body that is not JSON get the same 400 as a bad alias.
    EXPECT_EQ(client.Post("/api/account/register", "{\"alias\": 5}")->status, 400);
    EXPECT_EQ(client.Post("/api/account/register", "not json")->status, 400);
}

TEST_F(GameServerTest, CloudSaveComesBackExactlyAsItArrived) {
    const Player p = client.Register("용사");
    // The save dialect is not JSON: odd blanks, unquoted keys, braces inside
    // strings and Korean text all survive the round trip.
    const std::string save = "{ \"gold\" :12 , name:\"}}{\" ,\"k\":\"한글\",\"nested\":{\"a\":[1,2]}  }  ";
    ASSERT_EQ(client.Gateway(Save101(p.id, save), p.secret)->status, 200);
    auto back = client.Gateway(Op(102, p.id), p.secret);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->status, 200);
    EXPECT_EQ(back->body, save);
    // Read from the store too, so the text is shown to be kept unchanged and not merely sent back
    // unchanged.
    EXPECT_EQ(server.store().CloudSave(p.id), save);

    ASSERT_EQ(client.Gateway(Save101(p.id, "{\"v\":2}"), p.secret)->status, 200);
    EXPECT_EQ(client.Gateway(Op(102, p.id), p.secret)->body, "{\"v\":2}") << "the last save replaces the first";

    const Player none = client.Register("빈손");
    auto missing = client.Gateway(Op(102, none.id), none.secret);
    EXPECT_EQ(missing->status, 404);
    // Having no save gives a 404 with an empty body, unlike malformed requests, which carry a JSON
    // error.
    EXPECT_EQ(missing->body, "");
}

TEST_F(GameServerTest, DeviceChangeSaveIsTakenOnceAndCustomerServiceDocumentsNeedNoCredential) {
    const Player p = client.Register("용사");
    ASSERT_EQ(client.Gateway2(Save201(p.id, "{\"dc\":1}"), p.secret)->status, 200);
    // Reading with 202 leaves the document in place. It is 203 that takes it away, after which the
    // same read finds nothing.
    EXPECT_EQ(client.Gateway2(Op(202, p.id), p.secret)->body, "{\"dc\":1}");
    EXPECT_EQ(client.Gateway2(Op(202, p.id))->status, 401) << "an account's own document needs its secret";
    ASSERT_EQ(client.Gateway2(Op(203, p.id), p.secret)->status, 200);
    auto taken = client.Gateway2(Op(202, p.id), p.secret);
    EXPECT_EQ(taken->status, 404);
    EXPECT_EQ(taken->body, "");

    // Put straight into the store, because this id belongs to no registered account and so there
    // is no secret to send with it.
    server.store().PutDcSave("mqpLatchABCDE12345", "용사", "{\"cs\":true}", "now");
    auto cs = client.Gateway2(Op(202, "mqpLatchABCDE12345"));
    ASSERT_TRUE(cs);
    EXPECT_EQ(cs->status, 200);
    EXPECT_EQ(cs->body, "{\"cs\":true}");
    // An id of this form that has no document is 404 and not 401, since no credential was asked
    // for.
    EXPECT_EQ(client.Gateway2(Op(202, "mqpLatchNOPE"))->status, 404);
}

// Another account's id with the caller's own (valid) secret, or with none:
// refused, and the victim's data is as it was.
TEST_F(GameServerTest, RequestsForAnotherAccountAreRefusedAndChangeNothing) {
    const Player victim = client.Register("피해자");
    const Player thief = client.Register("도둑");
    // The victim gets a cloud save, a device change save and a board entry first, so the checks at
    // the end have something that a wrongly accepted request could alter or remove.
    ASSERT_EQ(client.Gateway(Save101(victim.id, "{\"mine\":1}"), victim.secret)->status, 200);
    ASSERT_EQ(client.Gateway2(Save201(victim.id, "{\"dc\":1}"), victim.secret)->status, 200);
    ASSERT_EQ(client.Gateway(ServerClient::ResumeBody(victim, 300), victim.secret)->status, 200);
    const int rank = server.store().ResumeById(victim.id)->rank;

    // The victim's id with the thief's alias: if the server let this through, the strength, rank
    // and name on the board would change.
    Player forged = victim;
    forged.alias = "도둑";
    const struct {
        const char* what;
        bool gateway2;
        std::string body;
    } cases[] = {
        {"1", false, ServerClient::ResumeBody(forged, 4000)},
        {"21", false, "{\"opCode\":21,\"_id\":\"" + victim.id + "\",\"mark\":\"A\"}"},
        {"101", false, Save101(victim.id, "{\"stolen\":1}")},
        {"102", false, Op(102, victim.id)},
        {"901", false, "{\"opCode\":901,\"_id\":\"" + victim.id + "\",\"reason\":\"x\",\"data\":junk}"},
        {"201", true, Save201(victim.id, "{\"stolen\":1}")},
        {"202", true, Op(202, victim.id)},
        {"203", true, Op(203, victim.id)},
    };
    for (const auto& c : cases) {
        // The first secret is valid but belongs to another account, the second is missing; both
        // must end in the same 401.
        for (const std::string& secret : {thief.secret, std::string()}) {
            auto res = c.gateway2 ? client.Gateway2(c.body, secret) : client.Gateway(c.body, secret);
            ASSERT_TRUE(res) << c.what;
            EXPECT_EQ(res->status, 401) << c.what << (secret.empty() ? " without a secret" : " with another's secret");
            // The word appears in the victim's save, so finding it in a refusal would mean that
            // the save had leaked into the answer.
            EXPECT_EQ(res->body.find("mine"), std::string::npos) << c.what;
        }
    }
    // Each store check answers one of the writes above: 101, then 201 and 203, then 1 for strength
    // and rank, 21 and last 901.
    EXPECT_EQ(server.store().CloudSave(victim.id), "{\"mine\":1}");
    EXPECT_EQ(server.store().DcSave(victim.id), "{\"dc\":1}");
    EXPECT_EQ(server.store().ResumeById(victim.id)->grwB, 300);
    EXPECT_EQ(server.store().ResumeById(victim.id)->rank, rank);
    EXPECT_TRUE(server.store().Checkpoints(victim.id).empty());
    EXPECT_EQ(server.store().CorruptionReportCount(victim.id), 0);
}

TEST_F(GameServerTest, CheckpointsAndCorruptionReportsAreKept) {
    const Player p = client.Register("용사");
    EXPECT_EQ(client.Gateway("{\"opCode\":21,\"_id\":\"" + p.id + "\",\"mark\":\"A\"}", p.secret)->status, 200);
    // The corrupted text is inserted unquoted and need not be anything.
    const std::string body = "{\"opCode\":901,\"_id\":\"" + p.id + "\",\"reason\":\"deserialization\",\"data\":{broken \"";
    EXPECT_EQ(client.Gateway(body + "}", p.secret)->status, 200);
    EXPECT_EQ(server.store().Checkpoints(p.id), (std::vector<std::string>{"A"}));
    EXPECT_EQ(server.store().CorruptionReportCount(p.id), 1);
}

TEST_F(GameServerTest, MaintenanceClosesTheFourReadsAndWritesPlayersWaitOn) {
    const Player p = client.Register("용사");
    // A save is stored beforehand, so the 102 below would succeed if maintenance did not stop it.
    ASSERT_EQ(client.Gateway(Save101(p.id, "{\"v\":1}"), p.secret)->status, 200);
    server.SetMaintenance(true);
    // The flag says whether the request goes to the second endpoint.
    const std::pair<bool, std::string> closed[] = {
        {false, "{\"opCode\":11,\"rank\": 5}"},
        {false, Op(102, p.id)},
        {true, Save201(p.id, "{\"v\":1}")},
        {true, Op(202, p.id)},
    };
    for (const auto& [two, body] : closed) {
        auto res = two ? client.Gateway2(body, p.secret) : client.Gateway(body, p.secret);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 503) << body;
        EXPECT_EQ(res->body, "Under Maintenance") << body;
    }
    // Saving stays open while reading is closed, so a player's progress is not lost. The read
    // after maintenance returns version 2, which proves that the write was stored and not just
    // answered.
    EXPECT_EQ(client.Gateway(Save101(p.id, "{\"v\":2}"), p.secret)->status, 200) << "cloud saves still land";
    server.SetMaintenance(false);
    EXPECT_EQ(client.Gateway(Op(102, p.id), p.secret)->body, "{\"v\":2}");
}

TEST_F(GameServerTest, MalformedRequestsAreRefusedWithAReason) {
    // The account and its secret are valid, so the refusals below come from the body and not from
    // the sign-in.
    const Player p = client.Register("용사");
    const struct {
        const char* path;
        std::string body;
    } cases[] = {
        {"/api/gateway", ""},
        {"/api/gateway", "[]"},
        {"/api/gateway", "{"},
        {"/api/gateway", "{\"opCode\":\"11\",\"rank\":1}"},
        {"/api/gateway", "{\"rank\":1}"},
        {"/api/gateway", "{\"opCode\":999}"},
        {"/api/gateway2", Op(102, p.id)},  // the second endpoint keeps to its own opcodes
        {"/api/gateway", "{\"opCode\":102}"},  // no _id
        {"/api/gateway", "{\"opCode\":102,\"_id\":7}"},
        {"/api/gateway", "{\"opCode\":11,\"rank\":\"1\"}"},
        {"/api/gateway", "{\"opCode\":101,\"_id\":\"" + p.id + "\"}"},  // no data
        {"/api/gateway", "{\"opCode\":101,\"_id\":\"" + p.id + "\",\"data\":   }"},
        {"/api/gateway", "{\"opCode\":101,\"_id\":\"" + p.id + "\",\"data\":{\"a\":1}} trailing"},
        {"/api/gateway", "{\"opCode\":101,\"_id\":\"" + p.id + ",\"data\":{}}"},  // unterminated _id
        {"/api/gateway", "{\"opCode\":1,\"_id\":\"" + p.id + "\",\"_alias\":\"a\"}"},  // levels missing
    };
    for (const auto& c : cases) {
        auto res = client.Post(c.path, c.body, p.secret);
        ASSERT_TRUE(res) << c.body;
        EXPECT_EQ(res->status, 400) << c.path << " " << c.body;
        const json e = json::parse(res->body, nullptr, false);
        // The order matters: the text of the error is read only once the body is known to be an
        // object that has one.
        EXPECT_TRUE(e.is_object() && e.contains("error") && !e["error"].get<std::string>().empty()) << res->body;
    }
    // Several of the bad requests were saves for this player, and not one may have left anything
    // behind.
    EXPECT_FALSE(server.store().CloudSave(p.id));
}

// The limit counts the whole request body and includes its last byte: 4194304 bytes are taken and
// 4194305 are refused.
TEST_F(GameServerTest, BodiesAboveFourMebibytesAreRefused) {
    const Player p = client.Register("용사");
    std::string big(4 * 1024 * 1024 + 1, ' ');
    const std::string head = "{\"opCode\":101,\"_id\":\"" + p.id + "\",\"data\":{";
    // The head overwrites as many blanks as it is long, so the total size stays exactly as set
    // above.
    big.replace(0, head.size(), head);
    big.back() = '}';
    auto res = client.Gateway(big, p.secret);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 413);
    EXPECT_TRUE(json::parse(res->body, nullptr, false).contains("error"));
    EXPECT_FALSE(server.store().CloudSave(p.id));

    // Just under the limit is a save like any other.
    std::string fits(4 * 1024 * 1024, ' ');
    fits.replace(0, head.size(), head);
    fits.back() = '}';
    EXPECT_EQ(client.Gateway(fits, p.secret)->status, 200);
    // The save runs from the brace that ends the head up to, but not including, the final brace of
    // the request. That is one byte more for the first and one less for the last, so its length is
    // the total minus the head, with the blanks kept.
    EXPECT_EQ(server.store().CloudSave(p.id)->size(), fits.size() - head.size());
}

TEST_F(GameServerTest, MatchboardServesGeneratedOpponentsAndPlacesPlayersByStrength) {
    // The rank is passed as text and pasted in as a number. No secret is sent, as this operation
    // works without one.
    const auto at = [&](const std::string& rank) { return Body(client.Gateway("{\"opCode\":11,\"rank\": " + rank + "}")); };
    const json top = at("1"), bottom = at("80000");
    EXPECT_EQ(top["_id"], "gen-1");
    EXPECT_EQ(top["rank"], 1);
    EXPECT_EQ(top["grwB"], 5000);
    EXPECT_EQ(bottom["_id"], "gen-80000");
    EXPECT_EQ(bottom["grwB"], 1);
    EXPECT_EQ(bottom["petSkinID"], 0);
    EXPECT_EQ(at("0")["rank"], 1) << "clamped";
    EXPECT_EQ(at("1000000000")["rank"], 80000) << "clamped";
    for (const char* key : {"_id", "_alias", "dt", "aSpd", "anger", "bDur", "bPool", "cDmg", "grwB", "hp", "pen",
                            "petSkinID", "resi", "skinID", "rank"})
        EXPECT_TRUE(top.contains(key)) << key;
    EXPECT_FALSE(top["_alias"].get<std::string>().empty());
    // Generated opponents have to depend on the rank alone, otherwise a player could see one
    // dragon and then meet another.
    EXPECT_EQ(at("40000"), at("40000")) << "the same opponent every time";

    // A player of grwB 250 lands where the generated dragons are as strong.
    const Player p = client.Register("용사");
    ASSERT_EQ(client.Gateway(ServerClient::ResumeBody(p, 250), p.secret)->status, 200);
    const json mine = Body(client.Gateway(Op(12, p.id)));
    const int rank = mine["rank"];
    // The expected rank is worked out from the stored strength with the board's own function, so
    // the test does not fix a number that would move with the curve.
    EXPECT_EQ(rank, server::Matchboard::RankForPower(server.store().ResumeById(p.id)->CombatPower(), 80000));
    const json held = at(std::to_string(rank));
    // At that rank the player now stands in place of the generated dragon.
    EXPECT_EQ(held["_id"], p.id);
    EXPECT_EQ(held["grwB"], 250);
    // Two ranks up the generated dragon has less than 5 more grwB, so the player sits among equals
    // and not merely somewhere on the board.
    EXPECT_LT(at(std::to_string(rank - 2))["grwB"].get<int>() - 250, 5) << "its neighbours are of its strength";

    // Growing moves it up and frees the old rank for the generated dragon.
    ASSERT_EQ(client.Gateway(ServerClient::ResumeBody(p, 2000, 10), p.secret)->status, 200);
    // A smaller number is a better rank, so the stronger report must give less than before.
    const int moved = Body(client.Gateway(Op(12, p.id)))["rank"];
    EXPECT_LT(moved, rank);
    EXPECT_EQ(at(std::to_string(rank))["_id"], "gen-" + std::to_string(rank));

    EXPECT_EQ(client.Gateway(Op(12, "nobody"))->status, 404);
    // Generated ids can be looked up too, and their rank is the number they carry; an id that is
    // neither a player nor generated is 404.
    EXPECT_EQ(Body(client.Gateway(Op(12, "gen-7")))["rank"], 7);
}

// Works on the functions behind the board without a server, which makes it cheap to test ranks
// across the full size.
TEST(MatchboardCurve, StrengthFallsWithRankAndMostOfTheBoardIsBelowTheMiddle) {
    // Starts at the largest value so that the first rank passes the comparison.
    std::int64_t last = INT64_MAX;
    int belowHalf = 0;
    const int size = 80000;
    // Steps of 97 visit 825 ranks from 1 to 79929, enough to see the shape of the curve without
    // building 80000 opponents.
    for (int rank = 1; rank <= size; rank += 97) {
        const auto r = server::Matchboard::Generated(rank, size);
        // Equal strength is allowed between neighbours; only a rise further down the board is an
        // error.
        EXPECT_LE(r.CombatPower(), last) << rank;
        last = r.CombatPower();
        // Two separate ranges are allowed, so an id from 48 to 69 fails.
        EXPECT_TRUE((r.skinID >= 1 && r.skinID <= 47) || (r.skinID >= 70 && r.skinID <= 160)) << r.skinID;
        EXPECT_TRUE(r.petSkinID == 0 || (r.petSkinID >= 1900 && r.petSkinID <= 1915)) << r.petSkinID;
        belowHalf += r.grwB < 2500;
    }
    // 80000 / 97 gives 824 in whole numbers and three quarters of that is 618, so at least 619 of
    // the 825 sampled dragons must be below 2500.
    EXPECT_GT(belowHalf, (size / 97) * 3 / 4);
    // A player exactly as strong as a generated dragon is placed among equals.
    for (int rank : {1, 2, 500, 40000, 79999, 80000}) {
        const auto power = server::Matchboard::GeneratedPower(rank, size);
        // Strengths are compared and not ranks, because several ranks may share one strength and
        // the lookup may return any of them.
        EXPECT_EQ(server::Matchboard::GeneratedPower(server::Matchboard::RankForPower(power, size), size), power) << rank;
    }
    // Strengths beyond either end stay on the board: the largest possible value gets rank 1 and
    // zero gets the last rank.
    EXPECT_EQ(server::Matchboard::RankForPower(INT64_MAX, size), 1);
    EXPECT_EQ(server::Matchboard::RankForPower(0, size), size);
}

}  // namespace
}  // namespace ew::test
