/*
 * Runs ServerGameServices through a real CurlHttpClient against an HTTP server inside the test
 * process that keeps accounts, scores and achievements in memory. A test makes one or more service
 * objects over a preference store, starts a call, then drives frames until the callback answers.
 * It then compares what the services report, what the store holds and what the server saw. Server
 * handlers run on the server's own threads, so the fake keeps its state behind one mutex, which
 * the tests' accessors take as well. The fake can also be told to give fixed answers, which is how
 * the broken and refused replies are produced.
 */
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
    // The routes are registered while _server is being constructed, before it listens. The
    // handlers capture this, and the state they use is already built because _server is the last
    // member. The inner lambdas may capture q and a by reference, since Handle and HandleBoard
    // call them before returning.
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
              // The pattern takes one path segment, and q.matches[1] hands the board name to
              // Score. As [^/]* cannot cross a slash, the plain board route below does not match a
              // path ending in /scores.
              s.Post(R"(/api/boards/([^/]*)/scores)", [this](const httplib::Request& q, httplib::Response& a) {
                  HandleBoard("score", q, a, [&](const json& body) { return Score(q.matches[1], body, Bearer(q), a); });
              });
              s.Get(R"(/api/boards/([^/]*))", [this](const httplib::Request& q, httplib::Response& a) {
                  HandleBoard("board", q, a, [&](const json&) { return Page(q, a); });
              });
              s.Post(R"(/api/achievements/([^/]*))", [this](const httplib::Request& q, httplib::Response& a) {
                  HandleBoard("unlock", q, a, [&](const json& body) { return Unlock(q.matches[1], body, Bearer(q), a); });
              });
              s.Get("/api/achievements", [this](const httplib::Request& q, httplib::Response& a) {
                  HandleBoard("achievements", q, a, [&](const json&) { return Unlocked(q, a); });
              });
          }) {}

    std::string Url() const { return _server.Url(); }
    // Uses find because operator[] would insert and cannot be used in a const method; an endpoint
    // that was not called reads as 0. Requests that got a forced answer are counted too.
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
    // From now on every board and achievement request gets this answer instead.
    void AnswerBoardsWith(int status, std::string body) {
        std::lock_guard lock(_m);
        _forcedBoards = {status, std::move(body)};
    }
    // The target as it was sent, query and percent escapes included, so a test can check the
    // escaping itself.
    std::string LastBoardTarget() const {
        std::lock_guard lock(_m);
        return _lastBoardTarget;
    }
    // Gives -1 when the account has no entry on that board.
    std::int64_t Best(const std::string& board, const std::string& id) const {
        std::lock_guard lock(_m);
        auto it = _boards.find({board, id});
        return it == _boards.end() ? -1 : it->second;
    }
    // Puts the achievement straight into the server's state with no request, so the client can
    // learn of it only by reading the list.
    void AddUnlocked(const std::string& id, const std::string& achievement) {
        std::lock_guard lock(_m);
        _achievements[id].push_back(achievement);
    }
    // From now on every account request gets this answer instead.
    void AnswerEverythingWith(int status, std::string body) {
        std::lock_guard lock(_m);
        _forced = {status, std::move(body)};
    }

private:
    // One account can hold several secrets: registering gives the first and a claim adds another.
    // Find accepts whichever of them is sent, so machines sharing an account do not lock each
    // other out.
    struct Account {
        std::string id, alias, code;
        std::vector<std::string> secrets;
    };

    // The prefix must stand at position 0: "Bearer abc" gives "abc". Another scheme or a missing
    // header gives an empty string, which matches no issued secret, so the request ends in a 401.
    static std::string Bearer(const httplib::Request& q) {
        const std::string h = q.get_header_value("Authorization");
        return h.rfind("Bearer ", 0) == 0 ? h.substr(7) : std::string();
    }
    static void Reply(httplib::Response& a, int status, const json& body) {
        a.status = status;
        a.set_content(body.dump(), "application/json");
    }
    static void Refuse(httplib::Response& a, int status, const char* why) { Reply(a, status, json{{"error", why}}); }

    // Holds _m for the whole request, fn included, so nothing called from fn may lock it again;
    // the mutex is not recursive. The call is counted and the header noted before a forced answer
    // is given, so tests can still see those requests.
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
        // With exceptions turned off, bad JSON yields a discarded value, which is not an object
        // and so gets the same 400 as an array or a number.
        const json body = json::parse(q.body, nullptr, false);
        if (!body.is_object()) return Refuse(a, 400, "malformed");
        fn(body);
    }
    // Boards and achievements: the body for the posts, the query for the reads.
    template <typename Fn>
    void HandleBoard(const std::string& endpoint, const httplib::Request& q, httplib::Response& a, Fn fn) {
        std::lock_guard lock(_m);
        ++_calls[endpoint];
        _lastBoardTarget = q.target;
        if (_forcedBoards) {
            a.status = _forcedBoards->first;
            a.set_content(_forcedBoards->second, "application/json");
            return;
        }
        // A read has no body, so its id parameter is wrapped in an object to pass the same check
        // as a post. The read handlers ignore that object and take their parameters from q.
        json body = q.method == "GET" ? json{{"id", q.get_param_value("id")}} : json::parse(q.body, nullptr, false);
        if (!body.is_object()) return Refuse(a, 400, "malformed");
        fn(body);
    }
    void Score(const std::string& board, const json& body, const std::string& secret, httplib::Response& a) {
        Account* acc = Find(body, secret);
        if (!acc) return Refuse(a, 401, "wrong credential");
        if (!body.contains("score") || !body["score"].is_number_integer()) return Refuse(a, 400, "malformed");
        // A first score is inserted as it is, not compared with a default 0, so a first score of
        // -5 stays -5. Later ones only raise it: 250 followed by 100 leaves 250.
        auto& best = _boards.try_emplace({board, acc->id}, body["score"].get<std::int64_t>()).first->second;
        best = std::max(best, body["score"].get<std::int64_t>());
        Reply(a, 200, json{{"board", board}, {"stored", true}, {"best", best}});
    }
    // Rank by score only: these tests never tie.
    void Page(const httplib::Request& q, httplib::Response& a) {
        // The from parameter is not read here: rows always start at the top of the board, and a
        // test that cares about from looks at LastBoardTarget.
        Account* acc = Find(json{{"id", q.get_param_value("id")}}, Bearer(q));
        if (!acc) return Refuse(a, 401, "wrong credential");
        const std::string board = q.matches[1];
        std::vector<std::pair<std::int64_t, std::string>> entries;
        for (const auto& [key, score] : _boards)
            if (key.first == board) entries.emplace_back(score, key.second);
        // Sorting through reverse iterators puts the highest score first. The score leads the
        // pair, so it decides the order: 9000000000000 gets rank 1 and 250 gets rank 2.
        std::sort(entries.rbegin(), entries.rend());
        // player stays null when the caller has no entry. rows starts as an explicit array so that
        // an empty board is sent as [] and not as null.
        json rows = json::array(), player = nullptr;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            json row{{"rank", i + 1}, {"id", entries[i].second}, {"alias", AliasOf(entries[i].second)}, {"score", entries[i].first}};
            if (entries[i].second == acc->id) player = row;
            // The loop goes on after rows is full, because the caller's own entry may rank below
            // the limit and must still be found. std::stoul needs a numeric rows parameter.
            if (rows.size() < std::stoul(q.get_param_value("rows"))) rows.push_back(row);
        }
        Reply(a, 200, json{{"board", board}, {"player", player}, {"rows", rows}});
    }
    void Unlock(const std::string& achievement, const json& body, const std::string& secret, httplib::Response& a) {
        Account* acc = Find(body, secret);
        if (!acc) return Refuse(a, 401, "wrong credential");
        _achievements[acc->id].push_back(achievement);
        Reply(a, 200, json{{"achievement", achievement}, {"new", true}});
    }
    void Unlocked(const httplib::Request& q, httplib::Response& a) {
        Account* acc = Find(json{{"id", q.get_param_value("id")}}, Bearer(q));
        if (!acc) return Refuse(a, 401, "wrong credential");
        // operator[] creates an empty list for an account without achievements, so the reply
        // carries [] and not an error.
        Reply(a, 200, json{{"unlocked", _achievements[acc->id]}});
    }
    std::string AliasOf(const std::string& id) const {
        for (const auto& acc : _accounts)
            if (acc.id == id) return acc.alias;
        return {};
    }

    // The serial makes each secret differ from the earlier ones, padded to 64 hex digits. The
    // first is 7919, which ends in 1eef after the zeros.
    std::string NewSecret() { return fmt::format("{:064x}", ++_serial * 7919); }
    // Returns null alike for a missing id, an unknown id and a secret that does not belong to it,
    // so callers answer 401 to them all. The pointer goes into _accounts: use it under the lock
    // and before another account is added, since growth may move the elements.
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
        // Ids and codes come from the number of accounts, and accounts are not removed, so they do
        // not repeat. The first account gets an id ending in abc000 and the code ABCD-EFGH-2300,
        // the second abc001 and ABCD-EFGH-2301.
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
        // Drops white space and raises case before comparing, so " abcd-efgh-2300 " finds
        // ABCD-EFGH-2300; the dashes must be there. The unsigned char matters because isspace and
        // toupper are undefined for negative values.
        for (unsigned char c : body["code"].get<std::string>())
            if (!std::isspace(c)) code += static_cast<char>(std::toupper(c));
        for (auto& acc : _accounts) {
            if (acc.code != code) continue;
            // Adds a secret and keeps the old ones, so the machine that registered the account can
            // go on signing in.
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
        // Board pages look the alias up when they are built, so a rename shows on entries
        // submitted before it.
        acc->alias = _lastAlias = body["alias"].get<std::string>();
        Reply(a, 200, json{{"id", acc->id}, {"alias", acc->alias}});
    }

    // Mutable so that the const accessors can lock it; they run on the test's thread while
    // handlers may be writing.
    mutable std::mutex _m;
    std::vector<Account> _accounts;
    std::map<std::string, int> _calls;
    std::string _lastAlias, _lastAuthorization;
    // Empty means normal handling. Once set, a forced answer can be replaced but not taken back,
    // so a test must create the accounts it needs first.
    std::optional<std::pair<int, std::string>> _forced, _forcedBoards;
    std::map<std::pair<std::string, std::string>, std::int64_t> _boards;  // (board, id) → best
    std::map<std::string, std::vector<std::string>> _achievements;
    std::string _lastBoardTarget;
    int _serial = 0;
    test::LoopbackServer _server;  // last: its threads stop before the state above goes
};

class ServerGameServicesTest : public ::testing::Test {
protected:
    // Stands for one run of the game on the machine that owns the store. Two objects over one
    // store are two runs there, and separate stores are separate machines. An empty url means the
    // fake's address, so an empty address cannot be tried through this helper.
    std::unique_ptr<GS> Machine(PrefStore& store, const std::string& code = "", std::string url = "") {
        auto gs = std::make_unique<GS>(*http, store, url.empty() ? fake.Url() : url, "용사", code);
        gs->Activate(false);
        return gs;
    }
    // One sign-in attempt, driven as the game's frames would.
    std::optional<bool> SignIn(GS& gs) {
        // Stays empty if no answer comes before the frame cap, and then it equals neither true nor
        // false, so a caller's comparison fails in both cases.
        std::optional<bool> result;
        int calls = 0;
        gs.Authenticate([&](bool ok) {
            ++calls;
            result = ok;
        });
        EXPECT_FALSE(result.has_value()) << "answered inside the call";
        test::DriveUntil(*http, [&] { return result.has_value(); });
        // Lets the remaining requests finish while result and calls are still alive, as the
        // callback refers to both. It also gives a second, unwanted answer the chance to show up
        // in the count below.
        test::DriveUntilIdle(*http);
        EXPECT_LE(calls, 1);
        return result;
    }
    // Leaves out keys that are not set, so a fresh store gives an empty map and two snapshots can
    // be compared whole.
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

// The first object is gone before the second is made, so the second run has only the store to work
// from. One register call and one signin call at the end show that the stored account was used.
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
        // Typed the way a person might, in lower case and with spaces around it: ABCD-EFGH-2300
        // becomes " abcd-efgh-2300 ".
        std::string typed = home->SignInCode();
        std::transform(typed.begin(), typed.end(), typed.begin(), [](unsigned char c) { return std::tolower(c); });
        auto other = Machine(*otherPrefs, " " + typed + " ");
        ASSERT_EQ(SignIn(*other), true);
        EXPECT_EQ(other->UserId(), home->UserId());
        EXPECT_EQ(other->UserName(), "용사");
        EXPECT_EQ(other->SignInCode(), home->SignInCode());
        // It is the same account but a different secret, because the server issues a new one for
        // the claim.
        EXPECT_NE(other->GatewayAuthorization(), home->GatewayAuthorization());
        // A later attempt of the same run signs in with the new secret, not another claim.
        ASSERT_EQ(SignIn(*other), true);
        EXPECT_EQ(fake.Calls("claim"), 1);
    }
    EXPECT_EQ(Stored(*otherPrefs).at(GS::kIdKey), home->UserId());
    // Both machines keep working.
    EXPECT_EQ(SignIn(*Machine(*otherPrefs)), true);
    // The first machine still holds its original secret, which the claim must not have made
    // invalid.
    EXPECT_EQ(SignIn(*Machine(*prefs)), true);
}

TEST_F(ServerGameServicesTest, AClaimReplacesTheStoredAccountOnlyWhenItSucceeds) {
    auto other = MakeMemoryPrefStore();
    ASSERT_EQ(SignIn(*Machine(*other)), true);
    const std::string otherCode = Stored(*other).at(GS::kCodeKey);
    ASSERT_EQ(SignIn(*Machine(*prefs)), true);
    const auto mine = Stored(*prefs);

    // No account of the fake has this code, so the claim gets a 404. The snapshot in mine must
    // then still match, secret included.
    auto wrong = Machine(*prefs, "ZZZZ-ZZZZ-ZZZZ");
    EXPECT_EQ(SignIn(*wrong), false);
    EXPECT_FALSE(wrong->IsAuthenticated());
    EXPECT_EQ(Stored(*prefs), mine);

    EXPECT_EQ(SignIn(*Machine(*prefs, otherCode)), true);
    EXPECT_EQ(Stored(*prefs).at(GS::kIdKey), Stored(*other).at(GS::kIdKey));
}

TEST_F(ServerGameServicesTest, ARefusedSecretKeepsTheStoredAccountAndMakesNoNewOne) {
    ASSERT_EQ(SignIn(*Machine(*prefs)), true);
    // As long as an issued secret but not one of them, so the refusal comes from the server's 401
    // and not from a malformed value.
    const std::string badSecret(64, 'f');
    prefs->SetString(GS::kSecretKey, badSecret);
    // Taken after the bad secret is written: the test wants even the refused credentials left in
    // place, not erased or replaced.
    const auto before = Stored(*prefs);

    LogCapture log;
    auto gs = Machine(*prefs);
    EXPECT_EQ(SignIn(*gs), false);
    EXPECT_FALSE(gs->IsAuthenticated());
    EXPECT_TRUE(gs->UserId().empty());
    EXPECT_TRUE(gs->GatewayAuthorization().empty());
    EXPECT_EQ(Stored(*prefs), before);
    // The one call is the registration at the top. A second would mean the refusal had quietly
    // started a new account.
    EXPECT_EQ(fake.Calls("register"), 1);
    EXPECT_TRUE(log.Contains("refused this machine's account credentials"));
    // The log must report the refusal without quoting the secret that was refused.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(badSecret), std::string::npos) << line.text;
}

TEST_F(ServerGameServicesTest, BrokenAnswersFailWithoutTouchingTheStoredAccount) {
    struct Case {
        const char* name;
        int status;
        std::string body;
    };
    // Each body has to fail on both paths tried below. For instance, "someone else's id" is well
    // formed but names the wrong account for a sign-in, and it has no secret for a registration.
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
    // Registers before the first forced answer, because the fake does not go back to normal
    // handling afterwards.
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

        // An empty store sends the same answer down the registration path, where a failure must
        // leave nothing behind, not even some of the four keys.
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
    // The empty path keeps this a bare base address like the one fake.Url() gives.
    auto gs = Machine(*prefs, "", test::ClosedPortUrl(""));
    EXPECT_EQ(SignIn(*gs), false);
    EXPECT_FALSE(gs->IsAuthenticated());
    EXPECT_EQ(Stored(*prefs), account);
}

TEST_F(ServerGameServicesTest, AnAliasWithQuotesBackslashesAndHangulArrivesIntact) {
    // The text holds a backslash followed by the letter n, not a line break. Quotes and
    // backslashes need escaping in JSON, and the braces would be taken for a replacement field if
    // the alias were ever used as a format string.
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
    // The HTTP client is not driven here, so the refusal has to come from the services' own Poll.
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
    // Both callers must be answered though there was one request. Two separate sign-ins over this
    // empty store would have registered two accounts.
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    EXPECT_EQ(fake.Calls("register"), 1);
}

TEST_F(ServerGameServicesTest, AnAnswerArrivingAfterTheServicesAreGoneIsDropped) {
    bool ran = false;
    // The object Machine returns is a temporary that dies at the end of this statement, while its
    // request is still under way. The reply must then neither run the callback nor write to the
    // store.
    Machine(*prefs)->Authenticate([&](bool) { ran = true; });
    test::DriveUntilIdle(*http);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(Stored(*prefs).empty());
}

TEST_F(ServerGameServicesTest, ActivateRefusesAnAddressThatIsNotHttp) {
    for (const char* url : {"", "ftp://127.0.0.1/", "127.0.0.1:8080", "javascript:alert(1)"}) {
        SCOPED_TRACE(url);
        // Built directly, because Machine would swap the empty address for the fake's and would
        // call Activate itself.
        GS gs(*http, *prefs, url, "용사");
        EXPECT_THROW(gs.Activate(false), std::runtime_error);
    }
    GS ok(*http, *prefs, fake.Url() + "/", "용사");
    EXPECT_NO_THROW(ok.Activate(true));
    EXPECT_EQ(SignIn(ok), true);  // a trailing slash on the base address is harmless
}

// Drives the game's frames until `done` holds: the HTTP client, then the services.
template <typename Pred>
void Frames(CurlHttpClient& http, GS& gs, Pred done) {
    // DriveUntil checks its predicate before polling the client, so from the second check on the
    // services are polled just after the client has delivered what came in.
    test::DriveUntil(http, [&] {
        gs.Poll(0);
        return done();
    });
}

TEST_F(ServerGameServicesTest, BoardsAndAchievementsRoundTripForTheSignedInAccount) {
    auto otherPrefs = MakeMemoryPrefStore();
    auto other = Machine(*otherPrefs);
    ASSERT_EQ(SignIn(*other), true);
    auto gs = Machine(*prefs);
    ASSERT_EQ(SignIn(*gs), true);
    fake.AddUnlocked(gs->UserId(), "achievement_07");  // from an earlier run
    // The id is known only after the first sign-in, so the achievement is added then, and a second
    // sign-in makes the services read the list again.
    ASSERT_EQ(SignIn(*gs), true);
    Frames(*http, *gs, [&] { return !gs->UnlockedAchievements().empty(); });
    EXPECT_EQ(gs->UnlockedAchievements(), (std::vector<std::string>{"achievement_07"})) << "read after sign-in";

    std::vector<bool> submitted;
    // Too large for 32 bits, so a score cut short anywhere between the client, the JSON and the
    // page would show.
    other->SubmitScore("leaderboard_lvl_scores", 9'000'000'000'000, [&](bool ok) { submitted.push_back(ok); });
    gs->SubmitScore("leaderboard_lvl_scores", 250, [&](bool ok) { submitted.push_back(ok); });
    EXPECT_TRUE(submitted.empty()) << "answered inside the call";
    Frames(*http, *gs, [&] { return submitted.size() == 2; });
    EXPECT_EQ(submitted, (std::vector<bool>{true, true}));
    EXPECT_EQ(fake.Best("leaderboard_lvl_scores", gs->UserId()), 250);

    std::optional<GameServices::ScorePage> page;
    gs->LoadScores("leaderboard_lvl_scores", {GameServices::ScoreQuery::From::Player, 10},
                   [&](const GameServices::ScorePage& p) { page = p; });
    Frames(*http, *gs, [&] { return page.has_value(); });
    ASSERT_TRUE(page->valid);
    EXPECT_FALSE(page->local);
    ASSERT_TRUE(page->player);
    EXPECT_EQ(page->player->rank, 2);
    EXPECT_EQ(page->player->userId, gs->UserId());
    EXPECT_EQ(page->player->score, 250);
    ASSERT_EQ(page->rows.size(), 2u);
    EXPECT_EQ(page->rows[0].score, 9'000'000'000'000);
    EXPECT_EQ(page->rows[0].userName, "용사");
    // The fake ignores from, so the request's target is the one place that shows whether the query
    // was passed on.
    EXPECT_NE(fake.LastBoardTarget().find("from=player&rows=10"), std::string::npos) << fake.LastBoardTarget();

    std::optional<std::optional<std::int32_t>> mine;  // answered, and the rank when there was an entry
    gs->LoadPlayerScore("leaderboard_lvl_scores", [&](const GameServices::BoardEntry* e) {
        // Assigning an empty inner optional still gives the outer one a value, so the wait below
        // would end even without an entry. The rank is copied out because e is used only inside
        // the callback.
        mine = e ? std::optional<std::int32_t>(e->rank) : std::nullopt;
    });
    Frames(*http, *gs, [&] { return mine.has_value(); });
    EXPECT_EQ(mine, std::optional<std::int32_t>(2));

    std::optional<bool> unlocked;
    gs->UnlockAchievement("achievement_12", [&](bool ok) { unlocked = ok; });
    Frames(*http, *gs, [&] { return unlocked.has_value(); });
    EXPECT_EQ(unlocked, true);
    // The newly unlocked achievement joins the list after the one read at sign-in, with no further
    // sign-in.
    EXPECT_EQ(gs->UnlockedAchievements(), (std::vector<std::string>{"achievement_07", "achievement_12"}));
}

TEST_F(ServerGameServicesTest, NamesAreEscapedIntoTheAddress) {
    auto gs = Machine(*prefs);
    ASSERT_EQ(SignIn(*gs), true);
    std::optional<bool> ok;
    gs->SubmitScore("a b?x=1&y#z", 1, [&](bool r) { ok = r; });
    Frames(*http, *gs, [&] { return ok.has_value(); });
    // Left unescaped, the question mark would start the query and the hash a fragment, so the
    // server would see a different path.
    EXPECT_EQ(fake.LastBoardTarget(), "/api/boards/a%20b%3Fx%3D1%26y%23z/scores");
}

TEST_F(ServerGameServicesTest, BeforeSigningInEveryBoardCallIsRefusedOnTheNextPoll) {
    auto gs = Machine(*prefs);
    std::vector<std::string> answers;
    gs->SubmitScore("b", 1, [&](bool ok) { answers.push_back(ok ? "submit ok" : "submit refused"); });
    gs->LoadScores("b", {}, [&](const GameServices::ScorePage& p) { answers.push_back(p.valid ? "page" : "no page"); });
    gs->UnlockAchievement("x", [&](bool ok) { answers.push_back(ok ? "unlock ok" : "unlock refused"); });
    EXPECT_TRUE(answers.empty());
    gs->Poll(0);
    // One Poll delivers all three refusals, in the order the calls were made.
    EXPECT_EQ(answers, (std::vector<std::string>{"submit refused", "no page", "unlock refused"}));
    EXPECT_TRUE(gs->UnlockedAchievements().empty());
    EXPECT_EQ(fake.Calls("score") + fake.Calls("board") + fake.Calls("unlock"), 0);
}

TEST_F(ServerGameServicesTest, BrokenBoardAnswersAreRefusalsAndInvalidPages) {
    auto gs = Machine(*prefs);
    ASSERT_EQ(SignIn(*gs), true);
    const std::string me = gs->UserId();
    // Signing in is followed by a read of the achievements. It has to reach the fake before the
    // forced answers begin, or it would get one of them.
    Frames(*http, *gs, [&] { return fake.Calls("achievements") == 1; });
    test::DriveUntilIdle(*http);
    // A valid row by itself. Three of them exceed the two asked for below, and its id x is not the
    // signed-in account, so it cannot be the player.
    const std::string row = R"({"rank":1,"id":"x","alias":"a","score":5})";
    // One body answers a submission, a page and an unlock, so it has to be wrong for the page and
    // the unlock alike. The number cases catch silent narrowing: 4294967296 is 2^32 and would
    // become 0 in 32 bits, and 18446744073709551615 would become -1 as a signed 64-bit score.
    const struct {
        const char* name;
        int status;
        std::string body;
    } cases[] = {
        {"not JSON", 200, "<html>"},
        {"empty", 200, ""},
        {"an array", 200, "[]"},
        {"refused", 401, R"({"error":"wrong credential"})"},
        {"server failure", 500, R"({"error":"store"})"},
        {"another board", 200, R"({"board":"other","player":null,"rows":[],"achievement":"other"})"},
        {"no rows", 200, R"({"board":"b","player":null})"},
        {"rows not a list", 200, R"({"board":"b","player":null,"rows":{}})"},
        {"a row without a rank", 200, R"({"board":"b","player":null,"rows":[{"id":"x","alias":"a","score":5}]})"},
        {"rank zero", 200, R"({"board":"b","player":null,"rows":[{"rank":0,"id":"x","alias":"a","score":5}]})"},
        {"rank beyond 32 bits", 200, R"({"board":"b","player":null,"rows":[{"rank":4294967296,"id":"x","alias":"a","score":5}]})"},
        {"score as text", 200, R"({"board":"b","player":null,"rows":[{"rank":1,"id":"x","alias":"a","score":"5"}]})"},
        {"score above 64 bits", 200, R"({"board":"b","player":null,"rows":[{"rank":1,"id":"x","alias":"a","score":18446744073709551615}]})"},
        {"more rows than asked", 200, R"({"board":"b","player":null,"rows":[)" + row + "," + row + "," + row + "]}"},
        {"someone else as the player", 200, R"({"board":"b","player":)" + row + R"(,"rows":[]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake.AnswerBoardsWith(c.status, c.body);
        std::optional<bool> submitted, unlocked;
        std::optional<GameServices::ScorePage> page;
        gs->SubmitScore("b", 5, [&](bool ok) { submitted = ok; });
        gs->LoadScores("b", {GameServices::ScoreQuery::From::Top, 2}, [&](const GameServices::ScorePage& p) { page = p; });
        gs->UnlockAchievement("a", [&](bool ok) { unlocked = ok; });
        Frames(*http, *gs, [&] { return submitted && page && unlocked; });
        // Frames can also return at its cap, and page is dereferenced below, so a missing answer
        // must end the test here.
        ASSERT_TRUE(submitted && page && unlocked);
        EXPECT_FALSE(page->valid);
        EXPECT_FALSE(page->player);
        EXPECT_TRUE(page->rows.empty());
        // Only replies naming the board confirm a score; the fields of the
        // broken pages are not looked at by the submission.
        const bool namesTheBoard = c.status == 200 && c.body.find(R"("board":"b")") != std::string::npos;
        // "no rows" names board b with status 200, so the score counts as submitted though the
        // page is invalid; "another board" does not.
        EXPECT_EQ(*submitted, namesTheBoard);
        EXPECT_EQ(unlocked, false);
    }
    EXPECT_TRUE(gs->UnlockedAchievements().empty());
    // A refused board request, such as the 401 case, must not sign the account out.
    EXPECT_EQ(gs->UserId(), me);
}

}  // namespace
}  // namespace ew
