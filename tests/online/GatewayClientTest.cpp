/*
 * Runs the online managers against a scripted HTTP client and sign-in service, and checks what
 * they send and what their callbacks receive. Harness builds the game, lets the sign-in settle and
 * passes gateway requests to a function each test can replace. Time moves only through game steps,
 * so a test makes its calls, runs some seconds and then looks at the results; replies, delays and
 * timeouts all depend on those steps. Requests refused for lack of a sign-in are the exception and
 * answer inside the call.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/GameServicesIdentity.h"
#include "online/MyAzFunction.h"
#include "online/OnlineConfig.h"
#include "online/OnlineDoubles.h"
#include "online/PlayCenter.h"
#include "online/RemoteSetting.h"

namespace ew {
namespace {

using testing::FakeGameServices;
using testing::FakeHttpClient;
constexpr const char* kGateway = "http://gw.test/api/gateway";

// The online managers of a game against a scripted gateway; the setting
// server is down, so the built-in setting (with our server's gateway) holds.
struct Harness {
    Game game{11};
    // These pointers look into objects handed over to the game, so they are good only while game
    // lives.
    FakeHttpClient* http = nullptr;
    FakeGameServices* services = nullptr;
    // Looked up anew for each request through the harness pointer, so a test may replace it after
    // construction. For the same reason a Harness must stay where it was built.
    std::function<FakeHttpClient::Reply(const HttpRequest&)> gateway = [](const HttpRequest&) {
        return FakeHttpClient::Ok("{\"ok\":true}");
    };
    MyAzFunction* az = nullptr;
    PlayCenter* pc = nullptr;

    explicit Harness(FakeGameServices::Answer answer = FakeGameServices::Answer::SuccessAtOnce) {
        // Set before the managers are added, so they find the address from their first step.
        game.Singleton<OnlineConfig>().serverUrl = "http://gw.test";
        auto h = std::make_unique<FakeHttpClient>();
        http = h.get();
        http->route = [this](const HttpRequest& r) {
            // The prefix test also matches /api/gateway2, so one function answers both gateways; a
            // test tells them apart by URL or opcode.
            return r.url.rfind(kGateway, 0) == 0 ? gateway(r) : FakeHttpClient::Down();
        };
        game.SetHttp(std::move(h));
        auto s = std::make_unique<FakeGameServices>();
        services = s.get();
        // Must be set before the steps at the end of this constructor, during which the sign-in is
        // asked for.
        services->answer = answer;
        game.SetGameServices(std::move(s));
        auto& o = game.CreateObject("managers");
        o.AddComponent<RemoteSetting>();
        pc = &o.AddComponent<PlayCenter>();
        az = &o.AddComponent<MyAzFunction>();
        // Four steps of 0.025, enough for an answer given at once to be taken in.
        RunSeconds(0.1);
    }
    void RunSeconds(double s) {
        // Forty steps make a second. The int is compared with a double, so a broken step count
        // rounds up: 14.5 gives 580 steps.
        for (int i = 0; i < s * 40; ++i) game.Step(0.025f);
    }
    std::vector<FakeHttpClient::Sent> GatewaySent() const {
        std::vector<FakeHttpClient::Sent> out;
        for (const auto& s : http->sent)
            if (s.request.url.rfind(kGateway, 0) == 0) out.push_back(s);
        return out;
    }
};

TEST(GatewayClient, EachOperationSendsItsBodyToItsGatewayWithTheAccountsCredential) {
    Harness h;
    auto& id = h.game.Singleton<GameServicesIdentity>();
    ASSERT_TRUE(id.isConnected);
    // An id and alias from outside: the quote and backslash cannot break out.
    id.playerId = "ac\"c";
    id.alias = "용\\사";
    h.az->AddTimestampByCheckpoint("GB_3000");
    h.az->GetOpponentResume(0);
    // The null callbacks are deliberate: replies still come in during the run below and must be
    // handled without one.
    h.az->GetOtherUserResume("top\"1", nullptr);
    h.az->PostMySaveDataToGateway("{\"a\":1}", nullptr);
    h.az->GetUserSaveDataFromGateway("ac\"c", nullptr);
    h.az->PostDCSaveDataToGateway2("{\"b\":2}", nullptr);
    h.az->GetDCDataFromGateway2("mqpLatchX", nullptr);
    h.az->PostConfirmDCDataLoadFromGateWay2();
    h.az->ReportCorruptedSaveData("deserialization", "{broken");
    h.RunSeconds(0.2);
    // The bodies are compared as exact text, so even the blank after some colons counts. Ids and
    // aliases are escaped and quoted, while save text goes in as it stands: {"a":1} becomes
    // "data":{"a":1}.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"/api/gateway", R"({"opCode":21,"_id":"ac\"c","mark":"GB_3000"})"},
        {"/api/gateway", R"({"opCode":11,"rank": 0})"},
        {"/api/gateway", R"({"opCode":12,"_id": "top\"1"})"},
        {"/api/gateway", R"({"opCode":101,"_id":"ac\"c","data":{"a":1}})"},
        {"/api/gateway", R"({"opCode":102,"_id": "ac\"c"})"},
        {"/api/gateway", R"({"opCode":201,"_id":"ac\"c","alias":"용\\사","data":{"b":2}})"},
        {"/api/gateway", R"({"opCode":202,"_id": "mqpLatchX"})"},
        {"/api/gateway", R"({"opCode":203,"_id": "ac\"c"})"},
        {"/api/gateway", R"({"opCode":901,"_id":"ac\"c","reason":"deserialization","data":{broken})"},
    };
    const auto sent = h.GatewaySent();
    ASSERT_EQ(sent.size(), expected.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(expected[i].second);
        EXPECT_EQ(sent[i].request.url, std::string("http://gw.test") + expected[i].first);
        EXPECT_EQ(sent[i].request.body, expected[i].second);
        EXPECT_EQ(sent[i].request.method, HttpRequest::Method::Post);
        // Indices 5 to 7 are opcodes 201, 202 and 203, the device-change operations of the second
        // gateway, which get 20 seconds instead of 15.
        const bool second = i >= 5 && i <= 7;
        EXPECT_EQ(sent[i].request.timeoutSeconds, second ? 20 : 15);
        // A header that was not sent reads as an empty string from the map and so fails the
        // comparison.
        std::map<std::string, std::string> headers(sent[i].request.headers.begin(), sent[i].request.headers.end());
        EXPECT_EQ(headers["Content-Type"], "application/json");
        EXPECT_EQ(headers["Authorization"], "Bearer s3cret");
    }
    EXPECT_EQ(h.az->RequestsByOpcode().size(), 9u);
    EXPECT_EQ(h.az->Failures(), 0);
}

TEST(GatewayClient, SignedOutTheAccountsRequestsAnswerAtOnceAndSendNothing) {
    Harness h(FakeGameServices::Answer::FailureAtOnce);
    // Ready means that the sign-in is settled, not that it succeeded.
    ASSERT_TRUE(h.pc->IsPlayCenterRdy());
    int saved = 0;
    DCSaveResult dc{};
    std::string loadReason;
    // The false return says nothing was sent, yet the callback still runs, so a caller waiting on
    // it is not left hanging. The checks below come before any game step and so prove the answer
    // came within the call.
    EXPECT_FALSE(h.az->PostMySaveDataToGateway("{\"a\":1}", [&] { ++saved; }));
    EXPECT_FALSE(h.az->PostDCSaveDataToGateway2("{\"a\":1}", [&](DCSaveResult r) { dc = r; }));
    h.az->GetUserSaveDataFromGateway("", [&](bool, const std::string& why) { loadReason = why; });
    h.az->AddTimestampByCheckpoint("x");
    h.az->ReportCorruptedSaveData("deserialization", "{x");
    h.az->PostConfirmDCDataLoadFromGateWay2();
    h.az->GetOpponentResume(-1);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(dc, DCSaveResult::Fail_PlayCenter_Login_Required);
    EXPECT_EQ(loadReason, "cannot request emppty or null ID doucment");
    h.RunSeconds(0.2);
    // Checked after some steps, so a request merely queued for later would show up here.
    EXPECT_TRUE(h.GatewaySent().empty());
}

TEST(GatewayClient, OpponentRanksNearTheBottomComeFromTheLastTwentyPlaces) {
    Harness h;
    // The rank asked for is not the one sent: 79950 is replaced by a place from 79981 to 80000.
    // Thirty calls are made because the place may differ each time.
    for (int i = 0; i < 30; ++i) h.az->GetOpponentResume(79950);
    h.RunSeconds(0.2);
    for (const auto& s : h.GatewaySent()) {
        // The opcode is written without a blank after its colon, so the first ": " is the one
        // before the rank; stoi stops at the closing brace.
        const int rank = std::stoi(s.request.body.substr(s.request.body.find(": ") + 2));
        EXPECT_GE(rank, 79981);
        EXPECT_LE(rank, 80000);
    }
    // Without this count the loop above would pass even if nothing had been sent.
    EXPECT_EQ(h.GatewaySent().size(), 30u);
}

TEST(GatewayClient, RepliesBecomeTheCallbacksValues) {
    struct Case {
        const char* what;
        FakeHttpClient::Reply reply;
        bool loadOk;
        std::string loadText;
        std::string dcText;
        DCSaveResult dcResult;
    };
    // The status decides first. Maintenance is recognised, after trimming, only with a failing
    // status; the same words in a successful reply are handed on as if they were the save. A
    // failure without that text gives each load its own general message.
    const Case cases[] = {
        {"a save", FakeHttpClient::Ok("{save}"), true, "{save}", "{save}", DCSaveResult::Success},
        {"maintenance padded with blanks", FakeHttpClient::Status(503, "  Under Maintenance \n"), false,
         "server maintenance", "server maintenance", DCSaveResult::Fail_ServerMaintenance},
        {"a 500 with an empty body", FakeHttpClient::Status(500), false, "failed to get load data",
         "failed to get dc_load.", DCSaveResult::Fail_OthreReasons},
        {"no server", FakeHttpClient::Down(), false, "failed to get load data", "failed to get dc_load.",
         DCSaveResult::Fail_OthreReasons},
        {"maintenance text with success", FakeHttpClient::Ok("Under Maintenance"), true, "Under Maintenance",
         "Under Maintenance", DCSaveResult::Success},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        h.gateway = [&](const HttpRequest&) { return c.reply; };
        // Optionals tell a callback that never came from one that reported false.
        std::optional<std::pair<bool, std::string>> load, dcLoad;
        std::optional<DCSaveResult> dcSave;
        h.az->GetUserSaveDataFromGateway("acct-1", [&](bool ok, const std::string& t) { load.emplace(ok, t); });
        h.az->GetDCDataFromGateway2("acct-1", [&](bool ok, const std::string& t) { dcLoad.emplace(ok, t); });
        h.az->PostDCSaveDataToGateway2("{}", [&](DCSaveResult r) { dcSave = r; });
        h.RunSeconds(0.2);
        ASSERT_TRUE(load && dcLoad && dcSave);
        EXPECT_EQ(*load, std::make_pair(c.loadOk, c.loadText));
        EXPECT_EQ(*dcLoad, std::make_pair(c.loadOk, c.dcText));
        EXPECT_EQ(*dcSave, c.dcResult);
    }
}

TEST(GatewayClient, ACloudSaveWhoseReplyTimesOutStillCallsBack) {
    Harness h;
    h.gateway = [](const HttpRequest&) { return FakeHttpClient::Silent(); };
    int called = 0;
    EXPECT_TRUE(h.az->PostMySaveDataToGateway("{}", [&] { ++called; }));
    // This operation's timeout is 15 seconds: after 14.5 nothing has come back, after 15.5 the
    // callback has run once and the request counts as a failure.
    h.RunSeconds(14.5);
    EXPECT_EQ(called, 0);
    h.RunSeconds(1);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(h.az->Failures(), 1);
}

TEST(GatewayClient, RequestsInFlightTogetherAnswerInTheirOwnOrder) {
    Harness h;
    h.gateway = [](const HttpRequest& r) {
        auto reply = FakeHttpClient::Ok(r.body.find("\"opCode\":202") != std::string::npos ? "dc" : "cloud");
        // The request sent first waits 2 seconds and the second half a second, so the replies
        // arrive in the opposite order to the calls.
        reply.delaySeconds = r.body.find("\"opCode\":202") != std::string::npos ? 2 : 0.5;
        return reply;
    };
    std::vector<std::string> order;
    h.az->GetDCDataFromGateway2("acct-1", [&](bool, const std::string& t) { order.push_back(t); });
    h.az->GetUserSaveDataFromGateway("acct-1", [&](bool, const std::string& t) { order.push_back(t); });
    // Both count as in flight at once, before any game step has run.
    EXPECT_EQ(h.az->InFlight(), 2);
    h.RunSeconds(3);
    EXPECT_EQ(order, (std::vector<std::string>{"cloud", "dc"}));
}

TEST(GatewayClient, OpponentRepliesReachTheArenaOnlyWhenUsable) {
    // Records each blocker text with its retry flag, and the id of each opponent accepted.
    struct Listener : MyAzFunction::OpponentListener {
        std::vector<std::pair<std::string, bool>> texts;
        std::vector<std::string> opponents;
        void OnBlockerText(const std::string& t, bool retry) override { texts.emplace_back(t, retry); }
        void OnRetrieveOppoentResume(const RawUserInfoFromServer& r) override { opponents.push_back(r._id); }
    };
    struct Case {
        FakeHttpClient::Reply reply;
        std::string lastText;
        bool retry;
        std::size_t opponents;
    };
    // Retry is offered only when the reply succeeded but its content is no use: a level of 0, the
    // player's own id acct-1, or text that is not JSON. A failing status gives a text without
    // retry, and an unknown key such as "extra" does no harm.
    const Case cases[] = {
        {FakeHttpClient::Ok(R"({"_id":"x","_alias":"y","grwB":1,"extra":[1]})"), "대전 상대의 세부 정보를 성공적으로 불러왔습니다.", false, 1},
        {FakeHttpClient::Ok(R"({"_id":"x","_alias":"y","grwB":0})"),
         "인터넷 연결상태 확인 후 다시 시도해 주세요.\n 다운 받은 대전 상대의 정보가 손상되었거나 존재하지 않습니다.", true, 0},
        {FakeHttpClient::Ok(R"({"_id":"acct-1","_alias":"me","grwB":9})"),
         "인터넷 연결상태 확인 후 다시 시도해 주세요.\n 다운 받은 대전 상대의 정보가 손상되었거나 존재하지 않습니다.", true, 0},
        {FakeHttpClient::Ok("not json"),
         "인터넷 연결상태 확인 후 다시 시도해 주세요.\n 다운 받은 대전 상대의 정보가 손상되었거나 존재하지 않습니다.", true, 0},
        {FakeHttpClient::Status(503, "Under Maintenance"), "PVP 서버 점검 중입니다.\n잠시 후 다시 시도해 주세요.", false, 0},
        {FakeHttpClient::Status(500), "대전 상대의 기본정보를 불러오지 못했습니다.\n잠시 후 다시 시도해 주세요.", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastText);
        Harness h;
        Listener l;
        h.az->SetOpponentListener(&l);
        h.gateway = [&](const HttpRequest&) { return c.reply; };
        h.az->GetOpponentResume(5);
        h.RunSeconds(0.2);
        ASSERT_FALSE(l.texts.empty());
        // Only the last text counts, since others may be shown while the request is under way.
        EXPECT_EQ(l.texts.back(), std::make_pair(c.lastText, c.retry));
        EXPECT_EQ(l.opponents.size(), c.opponents);
    }
}

TEST(RawUserInfoFromServer, MissingKeysAreEmptyAndWrongKindsRefuseTheReply) {
    // Only four keys are given; the absent number reads as 0 and the absent string as empty, and
    // the reply is still valid.
    auto r = RawUserInfoFromServer::CreateFromJson(R"({"_id":"x","_alias":"y","grwB":150,"pen":3})");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->rank, 0);
    EXPECT_EQ(r->dt, "");
    EXPECT_TRUE(r->ValidateForOpponentResume("me"));
    // The same reply is refused when its id is the player's own, so nobody is matched against
    // themselves.
    EXPECT_FALSE(r->ValidateForOpponentResume("x"));
    EXPECT_FALSE(RawUserInfoFromServer::CreateFromJson(R"({"_id":5})"));
    EXPECT_FALSE(RawUserInfoFromServer::CreateFromJson(R"({"grwB":1e40})"));
    // Out-of-range numbers refuse the whole reply and are not cut down to fit: 99999999999 is far
    // above the 32-bit limit of 2147483647.
    EXPECT_FALSE(RawUserInfoFromServer::CreateFromJson(R"({"grwB":99999999999})"));
    EXPECT_FALSE(RawUserInfoFromServer::CreateFromJson("[]"));
    EXPECT_FALSE(RawUserInfoFromServer::CreateFromJson(""));
}

TEST(PlayCenter, TheSignInSettlesWhicheverWayThePlatformAnswers) {
    {
        Harness h(FakeGameServices::Answer::Never);
        EXPECT_FALSE(h.pc->IsPlayCenterRdy());
        // With the 0.1 seconds run by the harness this makes 14.6, still waiting; one second more
        // and the wait has been given up, with an empty id.
        h.RunSeconds(14.5);
        EXPECT_FALSE(h.pc->IsPlayCenterRdy());
        h.RunSeconds(1);
        EXPECT_TRUE(h.pc->IsPlayCenterRdy());
        EXPECT_EQ(h.pc->Id(), "");
    }
    {
        // A late answer still fills the identity.
        Harness h(FakeGameServices::Answer::Later);
        // Long enough for the wait to be given up first, so the answer that follows really is
        // late.
        h.RunSeconds(16);
        ASSERT_TRUE(h.pc->IsPlayCenterRdy());
        h.services->AnswerNow(true);
        // Checked without another step: the answer fills the identity as soon as it arrives.
        EXPECT_TRUE(h.pc->IsPlayCenterConnected());
        EXPECT_EQ(h.pc->Id(), "acct-1");
        EXPECT_EQ(h.pc->Alias(), "용사");
    }
    {
        Harness h(FakeGameServices::Answer::FailureAtOnce);
        EXPECT_TRUE(h.pc->IsPlayCenterRdy());
        EXPECT_FALSE(h.pc->IsPlayCenterConnected());
        EXPECT_EQ(h.pc->Alias(), "");
    }
}

TEST(PlayCenter, AStartUpErrorKeepsThePlayerSignedOutForTheRun) {
    Game game{2};
    auto s = std::make_unique<FakeGameServices>();
    // Set before the service is handed over and PlayCenter is added, so that the very first
    // activation throws.
    s->throwOnActivate = true;
    auto* services = s.get();
    game.SetGameServices(std::move(s));
    auto& pc = game.CreateObject("managers").AddComponent<PlayCenter>();
    game.Step(0.025f);
    EXPECT_TRUE(pc.IsPlayCenterRdy());
    // The platform now claims a signed-in player, but after an error at start-up that is ignored,
    // unlike the late answer in the test above.
    services->authenticated = true;
    EXPECT_FALSE(pc.IsPlayCenterConnected());
    EXPECT_FALSE(MyAzFunction::IsSignedInOrEditor());
}

}  // namespace
}  // namespace ew
