#pragma once
// The game-services account on our own server. The first run registers an
// account under the default alias; later runs sign in with the secret this
// machine keeps in its preference store; `--account CODE` claims an existing
// account (made on another machine) by its sign-in code.
//
// Stored credentials are only ever replaced by a successful reply: a refused
// secret, a dead network or a broken answer leaves them exactly as they were,
// so a bad day on the server never costs the player an account.
//
// Boards and achievements answer like the sign-in's rename: the callback runs
// once, on a later Poll, never inside the call; while not signed in the
// answer is a refusal (false, an invalid page) without asking the server.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/GameServices.h"
#include "platform/HttpClient.h"
#include "platform/PrefStore.h"

namespace ew {

class ServerGameServices final : public GameServices {
public:
    // Where the account lives in the preference store.
    static constexpr const char* kIdKey = "gsAccountId";
    static constexpr const char* kSecretKey = "gsAccountSecret";
    static constexpr const char* kAliasKey = "gsAccountAlias";
    static constexpr const char* kCodeKey = "gsSignInCode";
    static constexpr double kTimeoutSeconds = 15;

    // `http` and `prefs` must outlive this object. `accountCode` is the
    // sign-in code of an account to take over; empty for this machine's own.
    ServerGameServices(HttpClient& http, PrefStore& prefs, std::string baseUrl, std::string defaultAlias,
                       std::string accountCode = "");
    ~ServerGameServices() override;
    ServerGameServices(const ServerGameServices&) = delete;
    ServerGameServices& operator=(const ServerGameServices&) = delete;

    // Throws std::runtime_error when the base address is not http(s).
    void Activate(bool debugLogging) override;
    // A second call while one attempt is under way joins it: both callbacks
    // get its outcome, and no second account is made.
    void Authenticate(AuthCallback done) override;
    bool IsAuthenticated() const override { return _authenticated; }
    // The signed-in account's; empty while not signed in.
    std::string UserId() const override { return _authenticated ? _id : std::string(); }
    std::string UserName() const override { return _authenticated ? _alias : std::string(); }
    std::string GatewayAuthorization() const override;
    std::string SignInCode() const override { return _authenticated ? _code : std::string(); }
    void Poll(double nowRealSeconds) override;

    void SubmitScore(const std::string& board, std::int64_t score, SubmitCallback done) override;
    // Asks for 1 to 100 rows (the server's page limit), whatever `query` says.
    void LoadScores(const std::string& board, ScoreQuery query, PageCallback done) override;
    void UnlockAchievement(const std::string& achievementId, SubmitCallback done) override;
    // What the server said is unlocked: read after each sign-in, and added
    // to by every unlock it confirmed. Empty while not signed in.
    std::vector<std::string> UnlockedAchievements() const override;

    // Renames the signed-in account; `done` runs once, never inside the call
    // (while not signed in, on the next Poll, with false).
    void SetAlias(std::string alias, AuthCallback done);

private:
    enum class Step { Register, SignIn, Claim };
    struct Account {
        std::string id, secret, alias, code;
    };

    void Post(const std::string& path, std::string body, const std::string& secret,
              std::function<void(const HttpResponse&)> then);
    void Get(const std::string& pathAndQuery, std::function<void(const HttpResponse&)> then);
    void Send(HttpRequest r, std::function<void(const HttpResponse&)> then);
    // The answer to a request made while not signed in: false, never inside the call.
    void RefuseOnNextPoll(SubmitCallback done);
    void LoadAchievements();
    void Remember(const std::string& achievementId);
    void Answer(Step step, const Account& stored, const HttpResponse& r);
    void FinishAttempt(bool success);
    void Store(const Account& a);
    std::string Address(const std::string& path) const;

    HttpClient& _http;
    PrefStore& _prefs;
    std::string _baseUrl;
    std::string _defaultAlias;
    std::string _accountCode;
    bool _debug = false;

    bool _authenticated = false;
    std::string _id, _secret, _alias, _code;

    bool _attempting = false;
    std::vector<AuthCallback> _waiting;  // every caller of the attempt under way
    std::vector<std::function<void()>> _refusedNow;  // answered on the next Poll
    std::vector<std::string> _unlocked;
    // Completions still queued in the HTTP client hold this weakly, so they do
    // nothing once the services are gone.
    std::shared_ptr<ServerGameServices*> _alive;
};

}  // namespace ew
