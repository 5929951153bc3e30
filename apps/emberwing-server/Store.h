#pragma once
// Everything the server keeps, behind one interface so that one machine can
// run on a single SQLite file and a bigger operation on PostgreSQL shared by
// several server processes. Nothing here is cached in the process: every
// answer comes from the database, so two processes never disagree.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ew::server {

// A database that failed or refused; the request that met it answers 500.
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const std::string& what, bool uniqueViolation = false)
        : std::runtime_error(what), _unique(uniqueViolation) {}
    bool UniqueViolation() const { return _unique; }

private:
    bool _unique;
};

struct Account {
    std::string id;
    std::string alias;
};

// A secret as kept: only its salted hash.
struct SecretHash {
    std::string salt;
    std::string hash;
};

// The levels of an uploaded dragon, as opcode 1 sends them.
struct Resume {
    std::string id, alias, dt;
    int aSpd = 0, anger = 0, bDur = 0, bPool = 0, cDmg = 0, grwB = 0, hp = 0, pen = 0, petSkinID = 0, resi = 0,
        skinID = 0;
    // 0 when the board had no free rank left.
    int rank = 0;

    std::int64_t CombatPower() const;
};

// One account's place on a score board. Accounts with the same score share
// a rank (1 + the accounts above); rows list them by who reached it first.
struct BoardRow {
    std::int64_t rank = 0;
    std::string accountId, alias;
    std::int64_t score = 0;
};

struct BoardPage {
    // The asking account's own entry; none before its first score.
    std::optional<BoardRow> player;
    std::vector<BoardRow> rows;
};

class Store {
public:
    virtual ~Store() = default;

    // A per-database salt for the sign-in codes: they are looked up by their
    // hash, so the salt cannot be per row.
    virtual std::string CodeSalt() = 0;

    // False when the id or the code hash is already taken.
    virtual bool CreateAccount(const Account& account, const SecretHash& secret, const std::string& codeHash) = 0;
    virtual std::optional<Account> FindAccount(const std::string& id) = 0;
    virtual std::optional<Account> FindAccountByCode(const std::string& codeHash) = 0;
    virtual std::vector<SecretHash> Secrets(const std::string& accountId) = 0;
    virtual void AddSecret(const std::string& accountId, const SecretHash& secret) = 0;
    virtual bool SetAlias(const std::string& accountId, const std::string& alias) = 0;

    // Places the resume on the board: `wantedRank` is where its strength
    // belongs; it gets the nearest rank in 1..boardSize nobody else holds
    // (its own earlier rank is given up first). Returns the rank taken.
    virtual int PutResume(const Resume& resume, int wantedRank, int boardSize) = 0;
    virtual std::optional<Resume> ResumeById(const std::string& id) = 0;
    virtual std::optional<Resume> ResumeAtRank(int rank) = 0;

    virtual void AddCheckpoint(const std::string& accountId, const std::string& mark, const std::string& time) = 0;
    virtual std::vector<std::string> Checkpoints(const std::string& accountId) = 0;

    virtual void PutCloudSave(const std::string& accountId, const std::string& data, const std::string& time) = 0;
    virtual std::optional<std::string> CloudSave(const std::string& accountId) = 0;

    // A device-change save (or a customer-service document), not taken.
    virtual void PutDcSave(const std::string& docId, const std::string& alias, const std::string& data,
                           const std::string& time) = 0;
    // The save under that id while it is not taken.
    virtual std::optional<std::string> DcSave(const std::string& docId) = 0;
    // False when there was none.
    virtual bool MarkDcTaken(const std::string& docId) = 0;

    virtual void AddCorruptionReport(const std::string& accountId, const std::string& reason, const std::string& data,
                                     const std::string& time) = 0;
    virtual int CorruptionReportCount(const std::string& accountId) = 0;

    // Keeps `score` as the account's entry on `board` when it beats the one
    // there (or there is none); `reached` orders equal scores, earlier first.
    // True when it was stored; the account's best stays otherwise.
    virtual bool PutScore(const std::string& board, const std::string& accountId, std::int64_t score,
                          std::int64_t reached) = 0;
    // The account's best on `board`, if any.
    virtual std::optional<std::int64_t> BestScore(const std::string& board, const std::string& accountId) = 0;
    // Up to `rows` rows from the top, or around `accountId`'s own entry
    // (from the top while it has none), and that account's entry.
    virtual BoardPage ReadBoard(const std::string& board, const std::string& accountId, bool aroundPlayer,
                                int rows) = 0;

    // True when the achievement was not unlocked before; unlocking again changes nothing.
    virtual bool UnlockAchievement(const std::string& accountId, const std::string& achievement,
                                   const std::string& time) = 0;
    // In the order they were unlocked.
    virtual std::vector<std::string> Achievements(const std::string& accountId) = 0;

    virtual bool Maintenance() = 0;
    virtual void SetMaintenance(bool on) = 0;
};

// One SQLite file (created when missing), WAL mode, waiting on locks held by
// other connections and processes instead of failing.
std::unique_ptr<Store> OpenSqliteStore(const std::string& path);
// A libpq connection string.
std::unique_ptr<Store> OpenPostgresStore(const std::string& conninfo);

}  // namespace ew::server
