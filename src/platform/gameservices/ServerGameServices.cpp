/*
 * Talks JSON over HTTP to a game server for accounts, score boards and achievements. Authenticate
 * claims, signs in or registers an account; Answer checks the reply, stores the credentials and
 * sets the id and secret that later calls send. Those calls need a completed sign-in: without one,
 * their refusal is queued for the next Poll. A reply counts as success only when its fields match
 * what was asked. Replies arrive through the HTTP client, which has to be polled on its own, and
 * are ignored once this object is gone.
 */
#include "platform/gameservices/ServerGameServices.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/Trace.h"

namespace ew {
namespace {

using json = nlohmann::json;

// Printable text of sane length: what an id may be.
bool PlainText(const std::string& s, std::size_t maxLength) {
    // The length is in bytes, and bytes from 0x80 up pass, so UTF-8 text is accepted.
    return !s.empty() && s.size() <= maxLength &&
           std::none_of(s.begin(), s.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

// What may stand after "Bearer " in a header: visible ASCII, no blanks.
bool TokenText(const std::string& s) {
    // Stricter than PlainText because the value goes into a header, where a blank or a line break
    // would split it.
    return !s.empty() && s.size() <= 256 &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return c > 0x20 && c < 0x7f; });
}

// The reply's object, or nothing when the body is not one.
std::optional<json> ReplyObject(const std::string& body) {
    // With exceptions off, malformed input gives a discarded value, which is not an object and so
    // ends in nullopt as well.
    json j = json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (!j.is_object()) return std::nullopt;
    return j;
}

// A string field; nothing when absent or of another type.
std::optional<std::string> TextField(const json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// The server's own words for a refusal ({"error":"..."}), when it sent some.
std::string ServerWords(const std::string& body) {
    if (auto j = ReplyObject(body))
        if (auto e = TextField(*j, "error"); e && PlainText(*e, 200)) return ": " + *e;
    return {};
}

// Why a request came to nothing, for the log: the transport's error, or
// `notUsable` when a reply came that says nothing we can use; then the
// server's own words, when it sent some.
std::string FailureWords(const HttpResponse& r, const char* notUsable) {
    return (r.Succeeded() ? std::string(notUsable) : r.error) + ServerWords(r.body);
}

// A successful reply whose object holds `value` under `key`: the server's
// confirmation of what was asked.
bool Confirms(const HttpResponse& r, const char* key, const std::string& value) {
    if (!r.Succeeded()) return false;
    const auto reply = ReplyObject(r.body);
    // An absent field is an empty optional, which compares unequal to any string, the empty one
    // included.
    return reply && TextField(*reply, key) == value;
}

// Everything but the unreserved characters percent-encoded, so a name can
// never add a path step or a query of its own.
std::string UrlPart(const std::string& s) {
    // Works byte by byte: "a/b" becomes "a%2Fb", as '/' is 0x2F and its two halves index '2' and
    // 'F'.
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

// A whole number that fits a signed 64-bit value. A fraction, or a number written as 5.0, gives
// nothing.
std::optional<std::int64_t> IntField(const json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return std::nullopt;
    // The parser keeps non-negative numbers as unsigned, so 9223372036854775808 would turn
    // negative in the conversion below; it is turned down here.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
        return std::nullopt;
    return it->get<std::int64_t>();
}

// One row of a board reply; nothing when any part is missing or absurd.
std::optional<GameServices::BoardEntry> EntryOf(const json& j) {
    if (!j.is_object()) return std::nullopt;
    auto rank = IntField(j, "rank");
    auto score = IntField(j, "score");
    auto id = TextField(j, "id");
    auto alias = TextField(j, "alias");
    // The rank must lie in 1 to INT32_MAX, which makes the narrowing below lossless. A negative
    // score and an empty alias are accepted.
    if (!rank || *rank < 1 || *rank > INT32_MAX || !score || !id || !PlainText(*id, 128) || !alias) return std::nullopt;
    return GameServices::BoardEntry{static_cast<std::int32_t>(*rank), *id, *score, *alias};
}

}  // namespace

// _alive is a token owned by this object alone: completions hold weak pointers to it, and these
// expire when the object is destroyed. The HTTP client and the preferences are held by reference
// and must outlive the services.
ServerGameServices::ServerGameServices(HttpClient& http, PrefStore& prefs, std::string baseUrl,
                                       std::string defaultAlias, std::string accountCode)
    : _http(http),
      _prefs(prefs),
      _baseUrl(std::move(baseUrl)),
      _defaultAlias(std::move(defaultAlias)),
      _accountCode(std::move(accountCode)),
      _alive(std::make_shared<ServerGameServices*>(this)) {}

ServerGameServices::~ServerGameServices() = default;

void ServerGameServices::Activate(bool debugLogging) {
    // The address itself stays out of the message: it may carry a password.
    if (!IsHttpAddress(_baseUrl))
        throw std::runtime_error("game services: the server address is not an http(s) address");
    _debug = debugLogging;
}

std::string ServerGameServices::Address(const std::string& path) const {
    // Trailing slashes are dropped because the paths bring their own: a base ending in "//" joined
    // with "/api/x" keeps a single slash between them.
    std::string base = _baseUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + path;
}

// Empty until a sign-in succeeds, and again after the server has refused the stored credentials.
std::string ServerGameServices::GatewayAuthorization() const {
    return _authenticated ? "Bearer " + _secret : std::string();
}

void ServerGameServices::Post(const std::string& path, std::string body, const std::string& secret,
                              std::function<void(const HttpResponse&)> then) {
    HttpRequest r;
    r.method = HttpRequest::Method::Post;
    r.url = Address(path);
    r.body = std::move(body);
    r.headers.emplace_back("Content-Type", "application/json; charset=utf-8");
    // Registering and claiming pass an empty secret, since they are what obtains one; they go out
    // without this header.
    if (!secret.empty()) r.headers.emplace_back("Authorization", "Bearer " + secret);
    Send(std::move(r), std::move(then));
}

// Sends the current secret without checking it, so callers must make sure a sign-in has succeeded.
void ServerGameServices::Get(const std::string& pathAndQuery, std::function<void(const HttpResponse&)> then) {
    HttpRequest r;
    r.method = HttpRequest::Method::Get;
    r.url = Address(pathAndQuery);
    r.headers.emplace_back("Authorization", "Bearer " + _secret);
    Send(std::move(r), std::move(then));
}

// The common way out for Post and Get: sets the timeout and guards the reply. Handlers capture a
// bare this, so they may run only after the token has been found alive.
void ServerGameServices::Send(HttpRequest r, std::function<void(const HttpResponse&)> then) {
    r.timeoutSeconds = kTimeoutSeconds;
    std::weak_ptr<ServerGameServices*> alive = _alive;
    _http.Send(std::move(r), [alive, then = std::move(then)](const HttpResponse& reply) {
        if (alive.expired()) return;  // the services are gone; nobody waits for this
        then(reply);
    });
}

// Callers that arrive during an attempt join the waiting list and share its result, so two
// requests cannot register two accounts. The way in is picked in order: a sign-in code, then
// stored credentials, then a new registration.
void ServerGameServices::Authenticate(AuthCallback done) {
    _waiting.push_back(std::move(done));
    if (_attempting) return;
    _attempting = true;

    // The code wins over stored credentials. It is cleared only by a successful claim, so after a
    // failure the next Authenticate claims again.
    if (!_accountCode.empty()) {
        if (_debug) EngineLog::Info("Game services: claiming an account by its sign-in code");
        Post("/api/account/claim", json{{"code", _accountCode}}.dump(), "",
             [this](const HttpResponse& r) { Answer(Step::Claim, {}, r); });
        return;
    }
    Account stored;
    stored.id = _prefs.GetString(kIdKey, "");
    stored.secret = _prefs.GetString(kSecretKey, "");
    stored.alias = _prefs.GetString(kAliasKey, "");
    stored.code = _prefs.GetString(kCodeKey, "");
    // Both parts are needed; an id without its secret falls through to registering.
    if (!stored.id.empty() && !stored.secret.empty()) {
        if (_debug) EngineLog::Info("Game services: signing in as account {}", stored.id);
        // Body and secret taken before `stored` moves into the completion.
        std::string body = json{{"id", stored.id}}.dump();
        const std::string secret = stored.secret;
        Post("/api/account/signin", std::move(body), secret,
             [this, stored = std::move(stored)](const HttpResponse& r) { Answer(Step::SignIn, stored, r); });
        return;
    }
    if (_debug) EngineLog::Info("Game services: no account on this machine yet; registering one");
    Post("/api/account/register", json{{"alias", _defaultAlias}}.dump(), "",
         [this](const HttpResponse& r) { Answer(Step::Register, {}, r); });
}

// Handles the reply of all three ways in. Every path out ends in FinishAttempt, without which
// _attempting would stay set and later callers would wait forever. For Register and Claim, stored
// is empty.
void ServerGameServices::Answer(Step step, const Account& stored, const HttpResponse& r) {
    const char* what = step == Step::Register ? "registering a new account"
                       : step == Step::SignIn ? "signing in"
                                              : "claiming the account of a sign-in code";
    if (!r.Succeeded()) {
        if (step == Step::SignIn && r.status == 401) {
            // Making a fresh account here would strand the player's progress
            // under the old one; the credentials stay for a later try or a claim.
            EngineLog::Warning(
                "Game services: the server refused this machine's account credentials (account {}); they are "
                "kept unchanged and no new account is made. To use the account from another machine, start "
                "with --account and that machine's sign-in code.",
                stored.id);
            // Only this refusal ends a sign-in that was already in force; after other failures,
            // such as a lost connection, the earlier id and secret stay in use.
            _authenticated = false;
        } else if (step == Step::Claim && r.status == 404) {
            EngineLog::Warning("Game services: the server knows no account by that sign-in code");
        } else {
            EngineLog::Warning("Game services: {} failed: {}{}", what, r.error, ServerWords(r.body));
        }
        FinishAttempt(false);
        return;
    }

    const auto reply = ReplyObject(r.body);
    Account got;
    bool usable = reply.has_value();
    if (usable) {
        auto id = TextField(*reply, "id");
        auto alias = TextField(*reply, "alias");
        auto code = TextField(*reply, "code");
        // The code is optional, but one that is present with a type other than string spoils the
        // whole reply.
        usable = id && PlainText(*id, 128) && alias && !alias->empty() &&
                 (code.has_value() || !reply->contains("code"));
        if (usable) {
            got.id = *id;
            got.alias = *alias;
            got.code = code.value_or("");
        }
        if (usable && step == Step::SignIn) {
            // The secret stays; the reply only confirms whose it is.
            usable = got.id == stored.id;
            got.secret = stored.secret;
            // Store deletes the saved code when it is given an empty one, so the known code is
            // carried over when the reply leaves it out.
            if (got.code.empty()) got.code = stored.code;
        } else if (usable) {
            auto secret = TextField(*reply, "secret");
            // The secret is checked now, before it is saved, because every later request puts it
            // in a header.
            usable = secret && TokenText(*secret);
            if (usable) got.secret = *secret;
            // A claim reply may leave the code out; the one just used is then known to be right.
            if (step == Step::Claim && got.code.empty()) got.code = _accountCode;
        }
    }
    if (!usable) {
        EngineLog::Warning("Game services: {} failed: the server's reply is not a usable account answer", what);
        FinishAttempt(false);
        return;
    }

    // The credentials reach the preferences before the sign-in code is cleared, so the next
    // Authenticate finds them there.
    Store(got);
    if (step == Step::Claim) _accountCode.clear();  // from now on this machine signs in with its own secret
    _id = got.id;
    _secret = got.secret;
    _alias = got.alias;
    _code = got.code;
    _authenticated = true;
    if (_debug) EngineLog::Info("Game services: signed in as account {}", _id);
    _unlocked.clear();  // another account's would be wrong
    // The list comes with a later reply, so callers told of success just below may still see no
    // achievements.
    LoadAchievements();
    FinishAttempt(true);
}

// Replaces the saved account as a whole. An empty code deletes its key, so the code of a previous
// account cannot stay beside the new id. A failed save is logged and does not undo the sign-in.
void ServerGameServices::Store(const Account& a) {
    _prefs.SetString(kIdKey, a.id);
    _prefs.SetString(kSecretKey, a.secret);
    _prefs.SetString(kAliasKey, a.alias);
    if (a.code.empty())
        _prefs.DeleteKey(kCodeKey);
    else
        _prefs.SetString(kCodeKey, a.code);
    if (!_prefs.Save())
        EngineLog::Warning("Game services: the account could not be written to storage; it stays pending for the next save");
}

void ServerGameServices::FinishAttempt(bool success) {
    // Cleared before the callbacks run; otherwise an Authenticate from inside one would join the
    // list and no request would be sent for it.
    _attempting = false;
    // A callback may start the next attempt; it waits in a fresh list.
    std::vector<AuthCallback> callers;
    callers.swap(_waiting);
    for (auto& done : callers)
        if (done) done(success);
}

// Puts the refusal off to Poll, so the callback does not run inside the call that was refused and
// the caller can finish its own work first.
void ServerGameServices::RefuseOnNextPoll(SubmitCallback done) {
    _refusedNow.push_back([done = std::move(done)] {
        if (done) done(false);
    });
}

// Renames the account on the server first; the local alias changes only when the reply confirms
// it. The alias kept is the one in the reply, which may differ from the one asked for.
void ServerGameServices::SetAlias(std::string alias, AuthCallback done) {
    if (!_authenticated) return RefuseOnNextPoll(std::move(done));
    Post("/api/account/alias", json{{"id", _id}, {"alias", alias}}.dump(), _secret,
         [this, done = std::move(done)](const HttpResponse& r) {
             // Stays empty unless the reply succeeded and names the account signed in at this
             // moment, so a late answer for another account changes nothing.
             std::optional<std::string> alias;
             if (r.Succeeded())
                 if (auto reply = ReplyObject(r.body))
                     if (TextField(*reply, "id") == _id) alias = TextField(*reply, "alias");
             if (!alias || alias->empty()) {
                 EngineLog::Warning("Game services: renaming the account failed: {}",
                                    FailureWords(r, "the server's reply is not a usable answer"));
                 if (done) done(false);
                 return;
             }
             _alias = *alias;
             // The new alias holds in memory even when saving fails, and the caller is still told
             // of success, because the server has accepted it.
             _prefs.SetString(kAliasKey, _alias);
             if (!_prefs.Save())
                 EngineLog::Warning("Game services: the new alias could not be written to storage yet");
             if (done) done(true);
         });
}

// Delivers only the refusals queued by calls made without a sign-in. The swap leaves an empty
// list, so a callback that is refused again waits for the next Poll instead of growing the list
// being walked.
void ServerGameServices::Poll(double) {
    std::vector<std::function<void()>> refused;
    refused.swap(_refusedNow);
    for (auto& answer : refused) answer();
}

// The board name is encoded for the path, while the confirmation is compared with the plain name.
void ServerGameServices::SubmitScore(const std::string& board, std::int64_t score, SubmitCallback done) {
    if (!_authenticated) return RefuseOnNextPoll(std::move(done));
    Post("/api/boards/" + UrlPart(board) + "/scores", json{{"id", _id}, {"score", score}}.dump(), _secret,
         [this, board, done = std::move(done)](const HttpResponse& r) {
             // The server names the board it took the score for; anything
             // else is not a confirmation.
             const bool ok = Confirms(r, "board", board);
             if (!ok)
                 EngineLog::Warning("Game services: reporting a score to board {} failed: {}", board,
                                    FailureWords(r, "the server's reply is not a usable answer"));
             if (done) done(ok);
         });
}

// Reads one page of a board, all or nothing: a single unusable part makes the whole page invalid.
// The callback gets a page in each case and tells them apart by its valid flag.
void ServerGameServices::LoadScores(const std::string& board, ScoreQuery query, PageCallback done) {
    if (!_authenticated) {
        _refusedNow.push_back([done = std::move(done)] {
            if (done) done(ScorePage{});
        });
        return;
    }
    // Asking for 0 rows requests 1, and asking for 500 requests 100. The reply is held to this
    // same clamped count, so a longer list is turned down.
    const int rows = std::clamp(query.rows, 1, 100);
    const std::string path = "/api/boards/" + UrlPart(board) + "?id=" + UrlPart(_id) +
                             "&from=" + (query.from == ScoreQuery::From::Top ? "top" : "player") +
                             "&rows=" + std::to_string(rows);
    Get(path, [this, board, rows, done = std::move(done)](const HttpResponse& r) {
        ScorePage page;
        const auto reply = r.Succeeded() ? ReplyObject(r.body) : std::nullopt;
        bool usable = reply && TextField(*reply, "board") == board;
        if (usable) {
            auto player = reply->find("player");
            auto list = reply->find("rows");
            // The "player" key must be there even when the player has no entry; null says so, and
            // the page is then valid with its player left empty.
            usable = player != reply->end() && list != reply->end() && list->is_array() &&
                     list->size() <= static_cast<std::size_t>(rows);
            if (usable && !player->is_null()) {
                page.player = EntryOf(*player);
                // Someone else's entry as ours would show the player a stranger's rank.
                usable = page.player && page.player->userId == _id;
            }
            // The flag in the condition stops the loop at the first bad row. It also keeps list
            // from being touched when the checks above failed.
            for (std::size_t i = 0; usable && i < list->size(); ++i) {
                auto entry = EntryOf((*list)[i]);
                usable = entry.has_value();
                if (usable) page.rows.push_back(std::move(*entry));
            }
        }
        if (!usable) {
            EngineLog::Warning("Game services: reading board {} failed: {}", board,
                               FailureWords(r, "the server's reply is not a usable board"));
            // Starts over, so entries read before the bad part do not reach the caller.
            page = ScorePage{};
        } else {
            page.valid = true;
        }
        if (done) done(page);
    });
}

// Asks the server to record the unlock and adds it to the local list only once the reply names the
// same achievement. A failed request is not repeated here; the caller learns of it through done.
void ServerGameServices::UnlockAchievement(const std::string& achievementId, SubmitCallback done) {
    if (!_authenticated) return RefuseOnNextPoll(std::move(done));
    Post("/api/achievements/" + UrlPart(achievementId), json{{"id", _id}}.dump(), _secret,
         [this, achievementId, done = std::move(done)](const HttpResponse& r) {
             const bool ok = Confirms(r, "achievement", achievementId);
             if (ok) {
                 Remember(achievementId);
             } else {
                 EngineLog::Warning("Game services: unlocking achievement {} failed: {}", achievementId,
                                    FailureWords(r, "the server's reply is not a usable answer"));
             }
             if (done) done(ok);
         });
}

// Returns a copy. After refused credentials the old list is still held but not shown.
std::vector<std::string> ServerGameServices::UnlockedAchievements() const {
    return _authenticated ? _unlocked : std::vector<std::string>{};
}

// Keeps each id once, in the order first seen; the list read from the server and a confirmed
// unlock can both bring the same one.
void ServerGameServices::Remember(const std::string& achievementId) {
    if (std::find(_unlocked.begin(), _unlocked.end(), achievementId) == _unlocked.end())
        _unlocked.push_back(achievementId);
}

// Fetches the account's unlocked achievements and merges them into the local list. Entries that
// are not usable text are skipped one by one, unlike board rows, where one bad row spoils the
// page.
void ServerGameServices::LoadAchievements() {
    // A copy, because _id may have changed by the time the reply is handled.
    const std::string id = _id;
    Get("/api/achievements?id=" + UrlPart(_id), [this, id](const HttpResponse& r) {
        if (id != _id) return;  // signed in as someone else meanwhile
        const auto reply = r.Succeeded() ? ReplyObject(r.body) : std::nullopt;
        // The empty iterator only fills the other branch; the test below looks at reply first, so
        // it is not compared. A real one points into reply, which lives to the end of the handler.
        auto list = reply ? reply->find("unlocked") : json::const_iterator{};
        if (!reply || list == reply->end() || !list->is_array()) {
            EngineLog::Warning("Game services: reading the unlocked achievements failed: {}",
                               FailureWords(r, "the server's reply is not a usable list"));
            return;
        }
        // Unlocks confirmed while this read was under way stay.
        for (const auto& item : *list)
            if (item.is_string() && PlainText(item.get<std::string>(), 128)) Remember(item.get<std::string>());
    });
}

}  // namespace ew
