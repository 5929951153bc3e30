#include "platform/gameservices/ServerGameServices.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/MemoryPrefStore.h"
#include "platform/Trace.h"
#include "platform/curl/CurlHttpClient.h"
#include "platform/curl/LoopbackServer.h"

namespace ew {
namespace {

using json = nlohmann::json;
using GS = ServerGameServices;

// The server's account endpoints as the protocol describes them, kept in memory.
class FakeAccountServer {
public:
    FakeAccountServer()
        : _server([this](httplib::Server& s) {
              s.Post("/api/account/register", [this](const httplib::Request& q, httplib::Response& a) {
                  Handle("register", q, a, [&](const json& body) { return Register(body, a); });
              });
              s.Post("/api/account/signin", [this](const httplib::Request& q, httplib::Response& a) {
                  Handle("signin", q, a, [&](const json& body) { return SignIn(body, Bearer(q), a); });
              });
              s.Post("/api/account/claim", [this](const httplib::Request& q, httplib::Response& a) {
                  Handle("claim", q, a, [&](const json& body) { return Claim(body, a); });
              });
              s.Post("/api/account/alias", [this](const httplib::Request& q, httplib::Response& a) {
                  Handle("alias", q, a, [&](const json& body) { return Rename(body, Bearer(q), a); });
              });
          }) {}

    std::string Url() const { return _server.Url(); }
    int Calls(const std::string& endpoint) const {
        std::lock_guard lock(_m);
        auto it = _calls.find(endpoint);
        return it == _calls.end() ? 0 : it->second;
    }
    std::string LastAlias() const {
        std::lock_guard lock(_m);
        return _lastAlias;
    }
    std::string LastAuthorization() const {
        std::lock_guard lock(_m);
        return _lastAuthorization;
    }
    std::string CodeOf(const std::string& id) const {
        std::lock_guard lock(_m);
        for (const auto& a : _accounts)
            if (a.id == id) return a.code;
        return {};
    }
    // From now on every account request gets this answer instead.
    void AnswerEverythingWith(int status, std::string body) {
        std::lock_guard lock(_m);
        _forced = {status, std::move(body)};
    }

private:
    struct Account {
        std::string id, alias, code;
        std::vector<std::string> secrets;
    };

    static std::string Bearer(const httplib::Request& q) {
        const std::string h = q.get_header_value("Authorization");
        return h.rfind("Bearer ", 0) == 0 ? h.substr(7) : std::string();
    }
    static void Reply(httplib::Response& a, int status, const json& body) {
        a.status = status;
        a.set_content(body.dump(), "application/json");
    }
    static void Refuse(httplib::Response& a, int status, const char* why) { Reply(a, status, json{{"error", why}}); }

    template <typename Fn>
    void Handle(const std::string& endpoint, const httplib::Request& q, httplib::Response& a, Fn fn) {
        std::lock_guard lock(_m);
        ++_calls[endpoint];
        _lastAuthorization = q.get_header_value("Authorization");
        if (_forced) {
            a.status = _forced->first;
            a.set_content(_forced->second, "application/json");
            return;
        }
        const json body = json::parse(q.body, nullptr, false);
        if (!body.is_object()) return Refuse(a, 400, "malformed");
        fn(body);
    }
    std::string NewSecret() { return fmt::format("{:064x}", ++_serial * 7919); }
    Account* Find(const json& body, const std::string& secret) {
        if (!body.contains("id") || !body["id"].is_string()) return nullptr;
        for (auto& a : _accounts)
            if (a.id == body["id"].get<std::string>() &&
                std::find(a.secrets.begin(), a.secrets.end(), secret) != a.secrets.end())
                return &a;
        return nullptr;
    }

    void Register(const json& body, httplib::Response& a) {
        if (!body.contains("alias") || !body["alias"].is_string()) return Refuse(a, 400, "malformed");
        Account acc;
        acc.id = fmt::format("{:032x}", 0xabc000 + _accounts.size());
        acc.alias = _lastAlias = body["alias"].get<std::string>();
        acc.code = fmt::format("ABCD-EFGH-{:04}", 2300 + _accounts.size());
        acc.secrets.push_back(NewSecret());
        _accounts.push_back(acc);
        Reply(a, 200, json{{"id", acc.id}, {"secret", acc.secrets.back()}, {"alias", acc.alias}, {"code", acc.code}});
    }
    void SignIn(const json& body, const std::string& secret, httplib::Response& a) {
        Account* acc = Find(body, secret);
        if (!acc) return Refuse(a, 401, "wrong credential");
        Reply(a, 200, json{{"id", acc->id}, {"alias", acc->alias}});
    }
    void Claim(const json& body, httplib::Response& a) {
        if (!body.contains("code") || !body["code"].is_string()) return Refuse(a, 400, "malformed");
        std::string code;
        for (unsigned char c : body["code"].get<std::string>())
            if (!std::isspace(c)) code += static_cast<char>(std::toupper(c));
        for (auto& acc : _accounts) {
            if (acc.code != code) continue;
            acc.secrets.push_back(NewSecret());
            return Reply(a, 200,
                         json{{"id", acc.id}, {"secret", acc.secrets.back()}, {"alias", acc.alias}, {"code", acc.code}});
        }
        Refuse(a, 404, "unknown code");
    }
    void Rename(const json& body, const std::string& secret, httplib::Response& a) {
        Account* acc = Find(body, secret);
        if (!acc) return Refuse(a, 401, "wrong credential");
        if (!body.contains("alias") || !body["alias"].is_string()) return Refuse(a, 400, "malformed");
        acc->alias = _lastAlias = body["alias"].get<std::string>();
        Reply(a, 200, json{{"id", acc->id}, {"alias", acc->alias}});
    }

    mutable std::mutex _m;
    std::vector<Account> _accounts;
    std::map<std::string, int> _calls;
    std::string _lastAlias, _lastAuthorization;
    std::optional<std::pair<int, std::string>> _forced;
    int _serial = 0;
    test::LoopbackServer _server;  // last: its threads stop before the state above goes
};

class ServerGameServicesTest : public ::testing::Test {
protected:
    std::unique_ptr<GS> Machine(PrefStore& store, const std::string& code = "", std::string url = "") {
        auto gs = std::make_unique<GS>(*http, store, url.empty() ? fake.Url() : url, "용사", code);
        gs->Activate(false);
        return gs;
    }
    // One sign-in attempt, driven as the game's frames would.
    std::optional<bool> SignIn(GS& gs) {
        std::optional<bool> result;
        int calls = 0;
        gs.Authenticate([&](bool ok) {
            ++calls;
            result = ok;
        });
        EXPECT_FALSE(result.has_value()) << "answered inside the call";
        test::DriveUntil(*http, [&] { return result.has_value(); });
        test::DriveUntilIdle(*http);
        EXPECT_LE(calls, 1);
        return result;
    }
    std::map<std::string, std::string> Stored(const PrefStore& store) const {
        std::map<std::string, std::string> m;
        for (const char* k : {GS::kIdKey, GS::kSecretKey, GS::kAliasKey, GS::kCodeKey})
            if (auto v = store.GetString(k)) m[k] = *v;
        return m;
    }

    FakeAccountServer fake;
    std::unique_ptr<MemoryPrefStore> prefs = MakeMemoryPrefStore();
    std::unique_ptr<CurlHttpClient> http = std::make_unique<CurlHttpClient>();  // goes before the fake
};

TEST_F(ServerGameServicesTest, TheFirstRunRegistersAndLaterRunsSignInWithTheStoredSecret) {
    std::string id, secret;
    {
        auto first = Machine(*prefs);
        EXPECT_FALSE(first->IsAuthenticated());
        ASSERT_EQ(SignIn(*first), true);
        id = first->UserId();
        EXPECT_EQ(id.size(), 32u);
        EXPECT_EQ(first->UserName(), "용사");
        EXPECT_EQ(first->SignInCode(), fake.CodeOf(id));
        prefs->SimulateCrash();  // what reached storage is what counts
        const auto stored = Stored(*prefs);
        ASSERT_EQ(stored.size(), 4u);
        EXPECT_EQ(stored.at(GS::kIdKey), id);
        EXPECT_EQ(stored.at(GS::kCodeKey), first->SignInCode());
        secret = stored.at(GS::kSecretKey);
        EXPECT_EQ(first->GatewayAuthorization(), "Bearer " + secret);
    }
    auto second = Machine(*prefs);
    ASSERT_EQ(SignIn(*second), true);
    EXPECT_EQ(second->UserId(), id);
    EXPECT_EQ(second->UserName(), "용사");
    EXPECT_EQ(second->SignInCode(), fake.CodeOf(id));
    EXPECT_EQ(second->GatewayAuthorization(), "Bearer " + secret);
    EXPECT_EQ(fake.LastAuthorization(), "Bearer " + secret);
    EXPECT_EQ(fake.Calls("register"), 1);
    EXPECT_EQ(fake.Calls("signin"), 1);
}

TEST_F(ServerGameServicesTest, AClaimBringsTheSameAccountToAnotherMachine) {
    auto home = Machine(*prefs);
    ASSERT_EQ(SignIn(*home), true);

    auto otherPrefs = MakeMemoryPrefStore();
    {
        std::string typed = home->SignInCode();
        std::transform(typed.begin(), typed.end(), typed.begin(), [](unsigned char c) { return std::tolower(c); });
        auto other = Machine(*otherPrefs, " " + typed + " ");
        ASSERT_EQ(SignIn(*other), true);
        EXPECT_EQ(other->UserId(), home->UserId());
        EXPECT_EQ(other->UserName(), "용사");
        EXPECT_EQ(other->SignInCode(), home->SignInCode());
        EXPECT_NE(other->GatewayAuthorization(), home->GatewayAuthorization());
        // A later attempt of the same run signs in with the new secret, not another claim.
        ASSERT_EQ(SignIn(*other), true);
        EXPECT_EQ(fake.Calls("claim"), 1);
    }
    EXPECT_EQ(Stored(*otherPrefs).at(GS::kIdKey), home->UserId());
    // Both machines keep working.
    EXPECT_EQ(SignIn(*Machine(*otherPrefs)), true);
    EXPECT_EQ(SignIn(*Machine(*prefs)), true);
}

TEST_F(ServerGameServicesTest, AClaimReplacesTheStoredAccountOnlyWhenItSucceeds) {
    auto other = MakeMemoryPrefStore();
    ASSERT_EQ(SignIn(*Machine(*other)), true);
    const std::string otherCode = Stored(*other).at(GS::kCodeKey);
    ASSERT_EQ(SignIn(*Machine(*prefs)), true);
    const auto mine = Stored(*prefs);

    auto wrong = Machine(*prefs, "ZZZZ-ZZZZ-ZZZZ");
    EXPECT_EQ(SignIn(*wrong), false);
    EXPECT_FALSE(wrong->IsAuthenticated());
    EXPECT_EQ(Stored(*prefs), mine);

    EXPECT_EQ(SignIn(*Machine(*prefs, otherCode)), true);
    EXPECT_EQ(Stored(*prefs).at(GS::kIdKey), Stored(*other).at(GS::kIdKey));
}

TEST_F(ServerGameServicesTest, ARefusedSecretKeepsTheStoredAccountAndMakesNoNewOne) {
    ASSERT_EQ(SignIn(*Machine(*prefs)), true);
    const std::string badSecret(64, 'f');
    prefs->SetString(GS::kSecretKey, badSecret);
    const auto before = Stored(*prefs);

    LogCapture log;
    auto gs = Machine(*prefs);
    EXPECT_EQ(SignIn(*gs), false);
    EXPECT_FALSE(gs->IsAuthenticated());
    EXPECT_TRUE(gs->UserId().empty());
    EXPECT_TRUE(gs->GatewayAuthorization().empty());
    EXPECT_EQ(Stored(*prefs), before);
    EXPECT_EQ(fake.Calls("register"), 1);
    EXPECT_TRUE(log.Contains("refused this machine's account credentials"));
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(badSecret), std::string::npos) << line.text;
}

TEST_F(ServerGameServicesTest, BrokenAnswersFailWithoutTouchingTheStoredAccount) {
    struct Case {
        const char* name;
        int status;
        std::string body;
    };
    const std::vector<Case> cases = {
        {"not JSON", 200, "<html>hello</html>"},
        {"empty", 200, ""},
        {"not an object", 200, "[\"id\",\"alias\"]"},
        {"no id", 200, R"({"alias":"a","secret":"s","code":"c"})"},
        {"id of another type", 200, R"({"id":5,"alias":"a","secret":"s"})"},
        {"alias of another type", 200, R"({"id":"someone-else","alias":null,"secret":"s"})"},
        {"code of another type", 200, R"({"id":"someone-else","alias":"a","secret":"s","code":7})"},
        {"a secret that would break a header", 200, "{\"id\":\"someone-else\",\"alias\":\"a\",\"secret\":\"s\\r\\nX: y\"}"},
        {"someone else's id", 200, R"({"id":"someone-else","alias":"a"})"},
        {"maintenance", 503, R"({"error":"Under Maintenance"})"},
        {"malformed", 400, R"({"error":"malformed"})"},
    };
    auto signedUp = MakeMemoryPrefStore();
    ASSERT_EQ(SignIn(*Machine(*signedUp)), true);
    const auto account = Stored(*signedUp);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake.AnswerEverythingWith(c.status, c.body);
        // Signing in with the stored account, and registering on a fresh machine.
        auto signIn = Machine(*signedUp);
        EXPECT_EQ(SignIn(*signIn), false);
        EXPECT_FALSE(signIn->IsAuthenticated());
        EXPECT_EQ(Stored(*signedUp), account);

        auto fresh = MakeMemoryPrefStore();
        auto registering = Machine(*fresh);
        EXPECT_EQ(SignIn(*registering), false);
        EXPECT_FALSE(registering->IsAuthenticated());
        EXPECT_TRUE(Stored(*fresh).empty());
    }
}

TEST_F(ServerGameServicesTest, NoServerListeningIsAFailure) {
    ASSERT_EQ(SignIn(*Machine(*prefs)), true);
    const auto account = Stored(*prefs);
    auto gs = Machine(*prefs, "", test::ClosedPortUrl(""));
    EXPECT_EQ(SignIn(*gs), false);
    EXPECT_FALSE(gs->IsAuthenticated());
    EXPECT_EQ(Stored(*prefs), account);
}

TEST_F(ServerGameServicesTest, AnAliasWithQuotesBackslashesAndHangulArrivesIntact) {
    const std::string alias = "say \"hi\" \\n\\ 불꽃 {용}";
    GS gs(*http, *prefs, fake.Url(), alias);
    gs.Activate(false);
    ASSERT_EQ(SignIn(gs), true);
    EXPECT_EQ(fake.LastAlias(), alias);
    EXPECT_EQ(gs.UserName(), alias);

    const std::string renamed = "새 \"이름\" \\";
    std::optional<bool> ok;
    gs.SetAlias(renamed, [&](bool r) { ok = r; });
    EXPECT_FALSE(ok.has_value());
    test::DriveUntil(*http, [&] { return ok.has_value(); });
    EXPECT_EQ(ok, true);
    EXPECT_EQ(fake.LastAlias(), renamed);
    EXPECT_EQ(gs.UserName(), renamed);
    EXPECT_EQ(prefs->GetString(GS::kAliasKey), renamed);
}

TEST_F(ServerGameServicesTest, RenamingBeforeSigningInFailsOnTheNextPoll) {
    auto gs = Machine(*prefs);
    std::optional<bool> ok;
    gs->SetAlias("누구", [&](bool r) { ok = r; });
    EXPECT_FALSE(ok.has_value());
    gs->Poll(0);
    EXPECT_EQ(ok, false);
    EXPECT_EQ(fake.Calls("alias"), 0);
}

TEST_F(ServerGameServicesTest, ASecondSignInWhileOneIsUnderWayJoinsIt) {
    auto gs = Machine(*prefs);
    std::vector<bool> answers;
    gs->Authenticate([&](bool ok) { answers.push_back(ok); });
    gs->Authenticate([&](bool ok) { answers.push_back(ok); });
    test::DriveUntilIdle(*http);
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    EXPECT_EQ(fake.Calls("register"), 1);
}

TEST_F(ServerGameServicesTest, AnAnswerArrivingAfterTheServicesAreGoneIsDropped) {
    bool ran = false;
    Machine(*prefs)->Authenticate([&](bool) { ran = true; });
    test::DriveUntilIdle(*http);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(Stored(*prefs).empty());
}

TEST_F(ServerGameServicesTest, ActivateRefusesAnAddressThatIsNotHttp) {
    for (const char* url : {"", "ftp://127.0.0.1/", "127.0.0.1:8080", "javascript:alert(1)"}) {
        SCOPED_TRACE(url);
        GS gs(*http, *prefs, url, "용사");
        EXPECT_THROW(gs.Activate(false), std::runtime_error);
    }
    GS ok(*http, *prefs, fake.Url() + "/", "용사");
    EXPECT_NO_THROW(ok.Activate(true));
    EXPECT_EQ(SignIn(ok), true);  // a trailing slash on the base address is harmless
}

}  // namespace
}  // namespace ew
