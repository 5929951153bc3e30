/*
 * Answers the game's HTTP requests from the Store and the setting source. Routes binds each path
 * to a Handlers method wrapped in Guarded. A handler checks the input, checks the credential where
 * one is needed, then calls the Store and writes the reply. A check that fails throws a Refusal,
 * which Guarded turns into a JSON error. Bind must come before serving, since it opens the port,
 * builds the setting source from the resulting address and then installs the routes. Start and Run
 * differ only in which thread then serves.
 */
#include "GameServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <limits>
#include <ctime>
#include <set>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "Crypto.h"
#include "Envelope.h"
#include "Matchboard.h"

namespace ew::server {
namespace {

using json = nlohmann::json;
constexpr const char* kJson = "application/json";
constexpr const char* kMaintenance = "Under Maintenance";
constexpr std::size_t kMaxIdLength = 128;
// Counted in bytes, as is the id limit, so Korean text reaches it at about a third as many
// characters.
constexpr std::size_t kMaxTextLength = 4096;

// What the request log line needs, kept by the thread serving the request.
struct RequestNote {
    std::chrono::steady_clock::time_point start;
    // -1 means that no opcode has been read, which the log line prints as '-'.
    int opCode = -1;
};
// The pre-routing handler resets it, Gateway fills in the opcode and the logger reads it, all on
// the thread serving the request, so no lock is needed.
thread_local RequestNote tNote;

// A 4xx answer with its reason, thrown from deep inside a handler.
struct Refusal {
    // Not a std::exception, so Guarded needs a catch clause of its own for it.
    int status;
    std::string why;
};

void Reply(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), kJson);
}

void Error(httplib::Response& res, int status, const std::string& why) { Reply(res, status, json{{"error", why}}); }

// Keeps one request to one log line: a decoded path may hold a line break, which comes out as '?'.
// Bytes from 0x80 up pass unchanged, so UTF-8 stays readable.
std::string Printable(const std::string& s) {
    std::string out;
    for (unsigned char c : s) out.push_back(c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c));
    return out;
}

// The result points into `fields` and must not outlive it. A field that is present but null is
// returned, and is left for the caller's type check to refuse.
const json& Field(const json& fields, const char* name) {
    auto it = fields.find(name);
    if (it == fields.end()) throw Refusal{400, fmt::format("{} is missing", name)};
    return *it;
}

// The NUL check is needed because a JSON string may carry one as an escape, and code that reads C
// strings would see the text cut short there.
std::string Str(const json& fields, const char* name, std::size_t maxLength = kMaxTextLength) {
    const json& v = Field(fields, name);
    if (!v.is_string()) throw Refusal{400, fmt::format("{} is not a string", name)};
    std::string s = v.get<std::string>();
    if (s.size() > maxLength) throw Refusal{400, fmt::format("{} is too long", name)};
    if (s.find('\0') != std::string::npos) throw Refusal{400, fmt::format("{} holds a NUL character", name)};
    return s;
}

// Gateway requests name the account `_id`, the default here; the account, board and achievement
// requests pass "id" instead.
std::string Id(const json& fields, const char* key = "_id") {
    std::string id = Str(fields, key, kMaxIdLength);
    if (id.empty()) throw Refusal{400, fmt::format("{} is empty", key)};
    return id;
}

std::string AliasField(const json& fields, const char* name) {
    std::string alias = Str(fields, name);
    if (!ServerText::ValidAlias(alias))
        throw Refusal{400, fmt::format("{} must be 1 to 24 characters without control characters", name)};
    return alias;
}

int Int(const json& fields, const char* name) {
    const json& v = Field(fields, name);
    if (!v.is_number_integer()) throw Refusal{400, fmt::format("{} is not an integer", name)};
    // An unsigned value above the signed 64-bit range turns negative in this conversion, so the
    // range check below refuses it too: 18446744073709551615 becomes -1. The upper bound keeps the
    // final cast to int within range.
    const auto n = v.get<std::int64_t>();
    if (n < 0 || n > 2'000'000'000) throw Refusal{400, fmt::format("{} is out of range", name)};
    return static_cast<int>(n);
}

// Blank text counts as empty, but text with content is returned untrimmed, exactly as the envelope
// holds it.
std::string Data(const Envelope& env) {
    if (!env.data) throw Refusal{400, "data is missing"};
    if (env.data->find_first_not_of(" \t\r\n") == std::string::npos) throw Refusal{400, "data is empty"};
    return *env.data;
}

json StrictBody(const httplib::Request& req) {
    // With exceptions turned off the parser returns a discarded value, so malformed JSON becomes a
    // 400 here and not the 500 that Guarded gives other exceptions.
    json body = json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) throw Refusal{400, "the body is not a JSON object"};
    return body;
}

json ResumeJson(const Resume& r) {
    return {{"_id", r.id},         {"_alias", r.alias}, {"dt", r.dt},     {"aSpd", r.aSpd},
            {"anger", r.anger},    {"bDur", r.bDur},    {"bPool", r.bPool}, {"cDmg", r.cDmg},
            {"grwB", r.grwB},      {"hp", r.hp},        {"pen", r.pen},   {"petSkinID", r.petSkinID},
            {"resi", r.resi},      {"skinID", r.skinID}, {"rank", r.rank}};
}

// Returns an empty string when the header is absent, short or of another scheme. The scheme is
// matched in any letter case and spaces around the token are dropped: "BEARER  abc " gives "abc".
std::string BearerToken(const httplib::Request& req) {
    const std::string header = req.get_header_value("Authorization");
    if (header.size() < 7) return {};
    std::string scheme = header.substr(0, 7);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "bearer ") return {};
    std::string token = header.substr(7);
    while (!token.empty() && token.front() == ' ') token.erase(token.begin());
    while (!token.empty() && token.back() == ' ') token.pop_back();
    return token;
}

// Board and achievement names: letters, digits, '_', '-', '.'; 1 to 64.
bool ValidName(const std::string& name) {
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-' || c == '.';
    });
}

std::string Name(const httplib::Request& req, const char* what) {
    // matches[1] is the path segment captured by the route's pattern, while matches[0] is the
    // whole path.
    const std::string name = req.matches.size() > 1 ? req.matches[1].str() : std::string();
    if (!ValidName(name))
        throw Refusal{400, fmt::format("{} name must be 1 to 64 letters, digits, '_', '-' or '.'", what)};
    return name;
}

// The asking account of a read, named in the query as `id`.
std::string QueryId(const httplib::Request& req) {
    if (!req.has_param("id")) throw Refusal{400, "id is missing"};
    std::string id = req.get_param_value("id");
    if (id.empty() || id.size() > kMaxIdLength) throw Refusal{400, "id must be 1 to 128 characters"};
    return id;
}

std::int64_t Score(const json& fields) {
    const json& v = Field(fields, "score");
    // Tested before the conversion, which would wrap: 9223372036854775808 is one above the largest
    // signed value and would be read as a negative score. Negative scores as such are accepted.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        throw Refusal{400, "score is out of the 64-bit range"};
    if (!v.is_number_integer()) throw Refusal{400, "score is not an integer"};
    return v.get<std::int64_t>();
}

// Microseconds since the epoch: the order in which players reached a score.
std::int64_t ReachedNow() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

json RowJson(const BoardRow& r) {
    return {{"rank", r.rank}, {"id", r.accountId}, {"alias", r.alias}, {"score", r.score}};
}

// Each secret gets a salt of its own, and only the salt and hash go to the store. The plain secret
// exists just long enough to be sent in the reply.
SecretHash NewSecretHash(const std::string& secret) {
    SecretHash h;
    h.salt = Crypto::RandomHex(16);
    h.hash = Crypto::SaltedHash(h.salt, secret);
    return h;
}

class Handlers {
public:
    Handlers(Store& store, SettingSource& setting) : _store(store), _setting(setting) {}

    // Refuses the request unless it carries one of the secrets of the
    // account named by `id`. Secrets are only ever kept for an account that
    // exists, so an unknown id simply has none: one read of the store.
    void Authorized(const httplib::Request& req, const std::string& id) {
        const std::string token = BearerToken(req);
        if (token.empty()) throw Refusal{401, "a Bearer credential is needed"};
        bool match = false;
        // Every stored secret is compared, so the time taken does not tell
        // which one (or whether the account exists) came close.
        for (const auto& s : _store.Secrets(id))
            match |= Crypto::ConstantTimeEqual(Crypto::SaltedHash(s.salt, token), s.hash);
        if (!match) throw Refusal{401, "wrong credential"};
    }

    // Needs no credential, because this call hands out the first one. Id, secret and code are
    // drawn anew on every attempt, so a collision in the id or the code is not repeated.
    void Register(const httplib::Request& req, httplib::Response& res) {
        const json body = StrictBody(req);
        const std::string alias = AliasField(body, "alias");
        for (int attempt = 0; attempt < 5; ++attempt) {
            Account account{Crypto::RandomHex(16), alias};
            const std::string secret = Crypto::RandomHex(32);
            const std::string code = Crypto::NewSignInCode();
            // A false result means the account was not created, so nothing from this attempt has
            // been sent and the next one starts afresh.
            if (!_store.CreateAccount(account, NewSecretHash(secret), CodeHash(code))) continue;
            Credentials(res, account, secret, code);
            return;
        }
        throw StoreError("could not find a free account id and code");
    }

    void Signin(const httplib::Request& req, httplib::Response& res) {
        const json body = StrictBody(req);
        const std::string id = Id(body, "id");
        Authorized(req, id);
        const auto account = _store.FindAccount(id);
        // Uses the same status and words as a failed credential check, so the reply does not tell
        // the two cases apart.
        if (!account) throw Refusal{401, "wrong credential"};
        Reply(res, 200, {{"id", account->id}, {"alias", account->alias}});
    }

    // The code stands in for a credential here. A new secret is made for the claiming machine
    // because the store is given only hashes, from which an earlier secret could not be sent back.
    void Claim(const httplib::Request& req, httplib::Response& res) {
        const json body = StrictBody(req);
        const std::string code = Crypto::NormalizeSignInCode(Str(body, "code"));
        // A code that normalizes to nothing skips the lookup and gets the same 404 as one that is
        // not found.
        const auto account = code.empty() ? std::nullopt : _store.FindAccountByCode(CodeHash(code));
        if (!account) throw Refusal{404, "unknown code"};
        const std::string secret = Crypto::RandomHex(32);
        _store.AddSecret(account->id, NewSecretHash(secret));
        Credentials(res, *account, secret, code);
    }

    void Alias(const httplib::Request& req, httplib::Response& res) {
        const json body = StrictBody(req);
        const std::string id = Id(body, "id");
        const std::string alias = AliasField(body, "alias");
        // Comes after the field checks, so a malformed request gets its 400 without a read of the
        // store, and before the write, so nothing changes without a credential.
        Authorized(req, id);
        _store.SetAlias(id, alias);
        Reply(res, 200, {{"id", id}, {"alias", alias}});
    }

    void SubmitScore(const httplib::Request& req, httplib::Response& res) {
        const std::string board = Name(req, "board");
        const json body = StrictBody(req);
        const std::string id = Id(body, "id");
        const std::int64_t score = Score(body);
        Authorized(req, id);
        const bool stored = _store.PutScore(board, id, score, ReachedNow());
        // A lower report is taken (the game asked for the best to stay) but
        // changes nothing; the reply says which best the board keeps.
        const auto best = _store.BestScore(board, id);
        // The reported score stands in for the best if the board has no entry to return.
        Reply(res, 200, {{"board", board}, {"stored", stored}, {"best", best.value_or(score)}});
    }

    void ReadBoard(const httplib::Request& req, httplib::Response& res) {
        const std::string board = Name(req, "board");
        const std::string id = QueryId(req);
        const std::string from = req.has_param("from") ? req.get_param_value("from") : "top";
        if (from != "top" && from != "player") throw Refusal{400, "from must be top or player"};
        int rows = 10;
        if (req.has_param("rows")) {
            const std::string text = req.get_param_value("rows");
            long long n = 0;
            // from_chars takes no leading space or '+', and `end` must reach the end of the text,
            // so "10x" and " 10" are refused.
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            if (text.empty() || end != text.data() + text.size() ||
                (ec != std::errc() && ec != std::errc::result_out_of_range))
                throw Refusal{400, "rows is not an integer"};
            // On overflow from_chars leaves n untouched at 0, which the clamp would turn into 1.
            // Picking the bound by sign makes a row count of twenty nines give 100 rows and its
            // negative give 1.
            if (ec == std::errc::result_out_of_range) n = text[0] == '-' ? 1 : 100;
            rows = static_cast<int>(std::clamp<long long>(n, 1, 100));
        }
        Authorized(req, id);
        const BoardPage page = _store.ReadBoard(board, id, from == "player", rows);
        json list = json::array();
        for (const auto& r : page.rows) list.push_back(RowJson(r));
        // `player` is null when the page holds no row for the asking account.
        Reply(res, 200, {{"board", board}, {"player", page.player ? RowJson(*page.player) : json(nullptr)}, {"rows", list}});
    }

    void Unlock(const httplib::Request& req, httplib::Response& res) {
        const std::string achievement = Name(req, "achievement");
        const json body = StrictBody(req);
        const std::string id = Id(body, "id");
        Authorized(req, id);
        const bool fresh = _store.UnlockAchievement(id, achievement, ServerText::Now());
        Reply(res, 200, {{"achievement", achievement}, {"new", fresh}});
    }

    void Achievements(const httplib::Request& req, httplib::Response& res) {
        const std::string id = QueryId(req);
        Authorized(req, id);
        Reply(res, 200, {{"unlocked", _store.Achievements(id)}});
    }

    // Both gateway paths come here and differ only in `ops`, the opcodes they accept. An opcode
    // outside the set is refused before any of its fields are looked at.
    void Gateway(const httplib::Request& req, httplib::Response& res, const std::set<int>& ops) {
        EnvelopeRead read = EnvelopeReader::Read(req.body);
        if (!read.envelope) throw Refusal{400, read.error};
        const Envelope& env = *read.envelope;
        // Noted before the opcode is checked, so the log line of a refused opcode still shows it.
        tNote.opCode = env.opCode;
        if (!ops.count(env.opCode)) throw Refusal{400, fmt::format("unknown opCode {} at {}", env.opCode, req.path)};
        const int op = env.opCode;
        // Maintenance stops only these four opcodes, and before their fields or credential are
        // checked. The reply is plain text, unlike the JSON errors elsewhere.
        if ((op == 11 || op == 102 || op == 201 || op == 202) && _store.Maintenance()) {
            res.status = 503;
            res.set_content(kMaintenance, "text/plain");
            return;
        }
        const json& f = env.fields;
        switch (op) {
            case 1: return PutResume(req, res, f);
            // Opcodes 11 and 12 read resumes without a credential, which is why they are not
            // handed the request.
            case 11: return OpponentAt(res, f);
            case 12: return ResumeOf(res, f);
            case 21: {
                const std::string id = Id(f), mark = Str(f, "mark");
                Authorized(req, id);
                _store.AddCheckpoint(id, mark, ServerText::Now());
                return Ok(res);
            }
            case 101: {
                const std::string id = Id(f), data = Data(env);
                Authorized(req, id);
                _store.PutCloudSave(id, data, ServerText::Now());
                return Ok(res);
            }
            case 102: {
                const std::string id = Id(f);
                Authorized(req, id);
                return SaveText(res, _store.CloudSave(id));
            }
            case 201: {
                // The alias is only held to the general text rules here, not to ValidAlias, so it
                // may be empty or longer than 24 characters.
                const std::string id = Id(f), alias = Str(f, "alias"), data = Data(env);
                Authorized(req, id);
                _store.PutDcSave(id, alias, data, ServerText::Now());
                return Ok(res);
            }
            case 202: {
                const std::string id = Id(f);
                // rfind from position 0 tests only the start of the id. An id with the
                // customer-service prefix is read without a credential, and any other id needs
                // one.
                if (id.rfind(ServerText::kCsPrefix, 0) != 0) Authorized(req, id);
                return SaveText(res, _store.DcSave(id));
            }
            case 203: {
                const std::string id = Id(f);
                Authorized(req, id);
                _store.MarkDcTaken(id);
                return Ok(res);
            }
            case 901: {
                const std::string id = Id(f), reason = Str(f, "reason");
                // Only presence is required, not content as in Data(), so a report whose corrupt
                // text is blank is still kept.
                if (!env.data) throw Refusal{400, "data is missing"};
                Authorized(req, id);
                _store.AddCorruptionReport(id, reason, *env.data, ServerText::Now());
                return Ok(res);
            }
        }
        // Not reached with the present sets, whose opcodes all have a case above. An opcode added
        // to a set without a case would end here as a 400.
        throw Refusal{400, fmt::format("unknown opCode {}", op)};
    }

private:
    // All codes share one salt, because Claim has only the code and must find the account by its
    // hash. Register hashes a new code as it is, so NewSignInCode has to return the normalized
    // form, or Claim would never match it.
    std::string CodeHash(const std::string& normalizedCode) {
        return Crypto::SaltedHash(_store.CodeSalt(), normalizedCode);
    }

    static void Ok(httplib::Response& res) { Reply(res, 200, {{"ok", true}}); }

    // What a machine keeps to be this account: a new account's, or a code's
    // claim on another machine.
    static void Credentials(httplib::Response& res, const Account& account, const std::string& secret,
                            const std::string& code) {
        Reply(res, 200, {{"id", account.id}, {"secret", secret}, {"alias", account.alias}, {"code", code}});
    }

    // The text goes out unparsed, since a save need not be valid JSON whatever the content type
    // says. A missing save is a bare 404 without a JSON error body.
    static void SaveText(httplib::Response& res, const std::optional<std::string>& text) {
        if (!text) {
            res.status = 404;
            return;
        }
        res.status = 200;
        res.set_content(*text, kJson);
    }

    void PutResume(const httplib::Request& req, httplib::Response& res, const json& f) {
        Resume r;
        r.id = Id(f);
        r.alias = AliasField(f, "_alias");
        r.aSpd = Int(f, "aSpd");
        r.anger = Int(f, "anger");
        r.bDur = Int(f, "bDur");
        r.bPool = Int(f, "bPool");
        r.cDmg = Int(f, "cDmg");
        r.grwB = Int(f, "grwB");
        r.hp = Int(f, "hp");
        r.pen = Int(f, "pen");
        r.petSkinID = Int(f, "petSkinID");
        r.resi = Int(f, "resi");
        r.skinID = Int(f, "skinID");
        Authorized(req, r.id);
        // Time and rank are set by the server, never taken from the request, and the rank is
        // worked out from the submitted levels.
        r.dt = ServerText::Now();
        // Read once, so that the rank and the size handed to the store belong to the same board.
        const int size = _setting.MatchboardSize();
        _store.PutResume(r, Matchboard::RankForPower(r.CombatPower(), size), size);
        Ok(res);
    }

    void OpponentAt(httplib::Response& res, const json& f) {
        const json& v = Field(f, "rank");
        if (!v.is_number_integer()) throw Refusal{400, "rank is not an integer"};
        const int size = _setting.MatchboardSize();
        const auto wanted = v.get<std::int64_t>();
        // Ranks off the board are pulled to its ends: with a size of 500, 0 becomes 1 and 900
        // becomes 500. The clamp needs a size of at least 1.
        const int rank = static_cast<int>(std::clamp<std::int64_t>(wanted, 1, size));
        // A rank that no stored resume holds gets a generated opponent, so a request for a rank
        // always finds someone to fight.
        if (auto held = _store.ResumeAtRank(rank)) return Reply(res, 200, ResumeJson(*held));
        Reply(res, 200, ResumeJson(Matchboard::Generated(rank, size)));
    }

    void ResumeOf(httplib::Response& res, const json& f) {
        const std::string id = Id(f);
        // Stored resumes come first, so one kept under an id of the generated form wins over the
        // generated opponent.
        if (auto stored = _store.ResumeById(id)) return Reply(res, 200, ResumeJson(*stored));
        // A generated opponent can be asked for by its id like anyone else.
        if (id.rfind("gen-", 0) == 0 && id.size() > 4 && id.size() <= 13 &&
            id.find_first_not_of("0123456789", 4) == std::string::npos) {
            const int size = _setting.MatchboardSize();
            // The length check leaves at most nine digits, so stoll cannot overflow. Leading zeros
            // pass: "gen-007" asks for rank 7 and the reply carries the id "gen-7".
            const long long rank = std::stoll(id.substr(4));
            if (rank >= 1 && rank <= size) return Reply(res, 200, ResumeJson(Matchboard::Generated(static_cast<int>(rank), size)));
        }
        throw Refusal{404, "no resume for that id"};
    }

    Store& _store;
    SettingSource& _setting;
};

// Every handler answers a refusal with its status and a storage failure with
// 500, and never lets an exception reach the library.
template <class F>
httplib::Server::Handler Guarded(F f) {
    // The closure keeps its own copy of f, and with it whatever f captured, such as the shared
    // pointer to the handlers.
    return [f](const httplib::Request& req, httplib::Response& res) {
        try {
            f(req, res);
        } catch (const Refusal& r) {
            Error(res, r.status, r.why);
        } catch (const std::exception& e) {
            // The exception's text goes to standard error only; the client gets a fixed sentence
            // that shows nothing of the store.
            std::fprintf(stderr, "server: %s %s failed: %s\n", req.method.c_str(), Printable(req.path).c_str(), e.what());
            Error(res, 500, "the server could not complete the request");
        }
    };
}

}  // namespace

// Decodes the UTF-8 by hand, one code point per round, and stops at the first malformed sequence.
// The bytes EA B9 80 give 0x0A, then 0x2B9, then U+AE40, which is one character.
bool ServerText::ValidAlias(const std::string& alias) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < alias.size();) {
        const auto c = static_cast<unsigned char>(alias[i]);
        std::uint32_t cp = 0;
        std::size_t len = 0;
        if (c < 0x80) cp = c, len = 1;
        else if ((c & 0xE0) == 0xC0) cp = c & 0x1F, len = 2;
        else if ((c & 0xF0) == 0xE0) cp = c & 0x0F, len = 3;
        else if ((c & 0xF8) == 0xF0) cp = c & 0x07, len = 4;
        else return false;
        // Stops a sequence cut off by the end of the string before the loop below would read past
        // it.
        if (i + len > alias.size()) return false;
        for (std::size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(alias[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Indexed by sequence length: the smallest code point that needs that many bytes. C0 AF
        // decodes to 0x2F, which is below 0x80 and so an overlong form of '/', and is refused.
        // Surrogates and values above U+10FFFF are refused with it.
        const std::uint32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        // Covers the control characters below the space, DEL, and the second control block up to
        // U+009F.
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return false;
        i += len;
        ++count;
    }
    // Counts code points, not bytes, so 24 Korean syllables pass at 72 bytes, while a separate
    // combining accent counts as a character of its own.
    return count >= 1 && count <= 24;
}

std::string ServerText::Now() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    // Taken from the same clock reading as the seconds, so the two parts cannot disagree around a
    // change of second.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    // The reentrant form is needed because request threads call this at the same time, and gmtime
    // shares one static result.
    gmtime_r(&t, &tm);
    char buf[80];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}

GameServer::GameServer(Store& store, ServerOptions options)
    : _store(store), _options(std::move(options)), _http(std::make_unique<httplib::Server>()) {}

// Stopping first joins the serving thread while the members it uses still exist; destroying a
// std::thread that is still joinable would end the process.
GameServer::~GameServer() { Stop(); }

// With port 0 in the options the address is known only after Bind, and until then this gives port
// 0.
std::string GameServer::Url() const { return fmt::format("http://{}:{}", _options.bind, _port); }

void GameServer::Bind() {
    // A reply goes out as a head and a body: without this the body waits for
    // the client's delayed acknowledgement of the head, some 40 ms a request.
    _http->set_tcp_nodelay(true);
    // The library listens with a backlog of 5: a burst of players connecting
    // at once would see connections dropped. The socket is remembered here
    // and listened on again with the system's maximum after the bind.
    _http->set_socket_options([this](socket_t sock) {
        // Setting a callback replaces the library's own socket options, so address reuse has to be
        // switched on here. It lets a restarted server bind while old connections are still
        // winding down.
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const void*>(&yes), sizeof yes);
        _socketFd = sock;
    });
    if (_options.port == 0) {
        _port = _http->bind_to_any_port(_options.bind);
        if (_port <= 0) throw std::runtime_error("cannot bind to " + _options.bind);
    } else {
        if (!_http->bind_to_port(_options.bind, _options.port))
            throw std::runtime_error(fmt::format("cannot bind to {}:{}", _options.bind, _options.port));
        _port = _options.port;
    }
    if (_socketFd >= 0) ::listen(_socketFd, SOMAXCONN);
    // Must follow the bind, because the default public address contains the port the system
    // picked.
    _setting = std::make_unique<SettingSource>(_options.settingFile,
                                               _options.publicUrl.empty() ? Url() : _options.publicUrl);
    // Last, because the routes take hold of the setting source made just above.
    Routes();
}

void GameServer::Routes() {
    // At least one worker, since a pool without any would never run a request.
    const int threads = std::max(1, _options.threads);
    _http->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    _http->set_payload_max_length(EnvelopeReader::kMaxBody);
    _http->set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        // Worker threads are reused, so without this reset a request could be logged with the
        // opcode of the one before it. Returning Unhandled lets normal routing go on.
        tNote = RequestNote{std::chrono::steady_clock::now(), -1};
        return httplib::Server::HandlerResponse::Unhandled;
    });
    _http->set_error_handler(httplib::Server::HandlerWithResponse(
        [](const httplib::Request&, httplib::Response& res) {
            // Only a 413 without a body is filled in here. Other failures keep what the handler
            // wrote, including the bare 404 of a missing save.
            if (res.status == 413 && res.body.empty()) {
                Error(res, 413, "request body above 4 MiB");
                return httplib::Server::HandlerResponse::Handled;
            }
            return httplib::Server::HandlerResponse::Unhandled;
        }));
    if (_options.logRequests) {
        // Method, path, opcode, status and time only: never a header, a
        // secret or a save.
        _http->set_logger([](const httplib::Request& req, const httplib::Response& res) {
            const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tNote.start).count();
            const std::string op = tNote.opCode >= 0 ? std::to_string(tNote.opCode) : "-";
            std::fprintf(stderr, "%s %s op=%s %d %.1f ms\n", Printable(req.method).c_str(), Printable(req.path).c_str(),
                         op.c_str(), res.status, ms);
        });
    }

    // One Handlers object is shared by all routes and called from several threads at once, so it
    // keeps no state for a request. It refers to the setting source without owning it, so
    // `_setting` must not be replaced while the server runs.
    auto handlers = std::make_shared<Handlers>(_store, *_setting);
    SettingSource* setting = _setting.get();
    const std::string alt = _options.altSettingUrl;
    _http->Get("/ekp_andr_kr", Guarded([setting](const httplib::Request&, httplib::Response& res) {
        res.set_content(setting->Text(), kJson);
    }));
    _http->Get("/api/ekp/alt_setting_addr", Guarded([alt](const httplib::Request&, httplib::Response& res) {
        Reply(res, 200, {{"andr_kr", alt}});
    }));
    _http->Post("/api/account/register", Guarded([handlers](auto& req, auto& res) { handlers->Register(req, res); }));
    _http->Post("/api/account/signin", Guarded([handlers](auto& req, auto& res) { handlers->Signin(req, res); }));
    _http->Post("/api/account/claim", Guarded([handlers](auto& req, auto& res) { handlers->Claim(req, res); }));
    _http->Post("/api/account/alias", Guarded([handlers](auto& req, auto& res) { handlers->Alias(req, res); }));
    // The pattern also matches an empty name, so that Name() can answer it with a reason instead
    // of the request missing every route.
    _http->Post(R"(/api/boards/([^/]*)/scores)", Guarded([handlers](auto& req, auto& res) { handlers->SubmitScore(req, res); }));
    _http->Get(R"(/api/boards/([^/]*))", Guarded([handlers](auto& req, auto& res) { handlers->ReadBoard(req, res); }));
    _http->Post(R"(/api/achievements/([^/]*))", Guarded([handlers](auto& req, auto& res) { handlers->Unlock(req, res); }));
    _http->Get("/api/achievements", Guarded([handlers](auto& req, auto& res) { handlers->Achievements(req, res); }));
    // The first gateway answers every opcode: until the setting file names the
    // second, a game sends device-change requests to the first as well.
    static const std::set<int> kGateway = {1, 11, 12, 21, 101, 102, 901, 201, 202, 203};
    // Static, so the lambdas below can use both sets without capturing them, and the sets outlive
    // every request.
    static const std::set<int> kGateway2 = {201, 202, 203};
    _http->Post("/api/gateway", Guarded([handlers](auto& req, auto& res) { handlers->Gateway(req, res, kGateway); }));
    _http->Post("/api/gateway2", Guarded([handlers](auto& req, auto& res) { handlers->Gateway(req, res, kGateway2); }));
}

void GameServer::Start() {
    // Runs on the caller's thread, so a failed bind or a bad setting file throws to the caller of
    // Start and no thread is left behind.
    Bind();
    _thread = std::thread([this] { _http->listen_after_bind(); });
    // Connections are accepted from the bind on; waiting for the flag only
    // makes Stop() right after Start() safe.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The wait is limited to ten seconds, after which Start returns without an error.
    while (!_http->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Blocks, so Stop has to come from another thread. `_thread` is never started on this path, and
// Stop then has nothing to join.
void GameServer::Run() {
    Bind();
    _http->listen_after_bind();
}

void GameServer::Stop() {
    // Has to come before the join: the serving thread returns only once the listener is stopped,
    // so joining first would wait forever. A repeated call finds nothing left to join.
    if (_http) _http->stop();
    if (_thread.joinable()) _thread.join();
}

}  // namespace ew::server
