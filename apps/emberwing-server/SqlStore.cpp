// The store written once over SqlConn, for SQLite and PostgreSQL alike.
#include <algorithm>
#include <set>
#include <type_traits>
#include <string>

#include "Crypto.h"
#include "SqlConn.h"
#include "Store.h"
#include "savedata/PvpPacket.h"

namespace ew::server {

// The board places a dragon by the very power the game shows for it.
std::int64_t Resume::CombatPower() const {
    // Only these four levels count towards the power; the resume's other fields have no say in it.
    PvpPacket levels;
    levels.grwB = grwB;
    levels.hp = hp;
    levels.pen = pen;
    levels.resi = resi;
    return levels.CombatPower();
}

// Puts the connection back for reuse, or does nothing after Discard, which leaves _conn empty. The
// pool must outlive its leases, since this reaches back into it.
SqlPool::Lease::~Lease() {
    if (!_conn) return;
    {
        std::lock_guard lock(_pool._mutex);
        _pool._idle.push_back(std::move(_conn));
    }
    _pool._returned.notify_one();
}

// Closes the connection and gives its slot back, so that a waiting Acquire may open a fresh one.
// The lease holds nothing afterwards and must not be used to reach a connection again.
void SqlPool::Lease::Discard() {
    if (!_conn) return;
    _conn.reset();
    {
        std::lock_guard lock(_pool._mutex);
        --_pool._opened;
    }
    _pool._returned.notify_one();
}

// Hands out an idle connection if there is one, else opens a new one, else blocks without a time
// limit until a lease ends. A thread that asks for a second lease while holding one can therefore
// wait forever once the pool is full.
SqlPool::Lease SqlPool::Acquire() {
    {
        std::unique_lock lock(_mutex);
        // _opened counts idle and leased connections together, plus those still being opened. With
        // a limit of 8, eight leased and none idle means waiting.
        _returned.wait(lock, [this] { return !_idle.empty() || _opened < _maxOpen; });
        if (!_idle.empty()) {
            auto conn = std::move(_idle.back());
            _idle.pop_back();
            // Lease can be neither copied nor moved; returning it works because the temporary is
            // built directly in the caller's variable.
            return Lease(*this, std::move(conn));
        }
        // The slot is claimed under the lock, but the connecting happens outside it, so a slow
        // connect does not hold up threads returning or taking other connections.
        ++_opened;
    }
    try {
        return Lease(*this, _open());
    } catch (...) {
        {
            std::lock_guard lock(_mutex);
            // The claimed slot goes back when opening fails. Without this, each failed connect
            // would shrink the pool for good, until Acquire blocked with nothing open.
            --_opened;
        }
        _returned.notify_one();
        throw;
    }
}

namespace {

using P = SqlParam;

// ResumeFromRow reads these columns by position and PutResume binds its values in the same order,
// so a change here has to be made in both.
constexpr const char* kResumeColumns =
    "account_id, alias, dt, a_spd, anger, b_dur, b_pool, c_dmg, grw_b, hp, pen, pet_skin_id, resi, skin_id, rank";

// NULL becomes 0, so a resume stored without a rank reads back with rank 0, the same value
// PutResume returned for it.
int ToInt(const std::optional<std::string>& v) { return v ? std::stoi(*v) : 0; }
std::int64_t ToInt64(const std::optional<std::string>& v) { return v ? std::stoll(*v) : 0; }

Resume ResumeFromRow(const SqlRow& r) {
    Resume out;
    out.id = r[0].value_or("");
    out.alias = r[1].value_or("");
    out.dt = r[2].value_or("");
    // The order follows kResumeColumns after its three text columns: fields[0] takes r[3], a_spd,
    // and fields[11] takes r[14], rank.
    int* fields[] = {&out.aSpd, &out.anger, &out.bDur, &out.bPool, &out.cDmg, &out.grwB,
                     &out.hp,   &out.pen,   &out.petSkinID, &out.resi, &out.skinID, &out.rank};
    for (std::size_t i = 0; i < std::size(fields); ++i) *fields[i] = ToInt(r[3 + i]);
    return out;
}

// Keeps the whole store in one database behind a pool of connections. Single statements go through
// Run, several that must stand or fall together through Transaction, and the board page through
// OnConn, which gives its queries one connection. A body passed to these must use the connection
// it is given: calling Run from inside would take a second one, outside the transaction, and could
// block on a full pool. Apart from the pool the object holds just the code salt, set once during
// construction, so it is read without a lock.
class SqlStore final : public Store {
public:
    SqlStore(std::function<std::unique_ptr<SqlConn>()> open, int maxConnections)
        : _pool(std::move(open), maxConnections) {
        // Two processes starting together on one PostgreSQL database can race
        // on creating the same table; the loser simply tries again.
        for (int attempt = 0;; ++attempt) {
            try {
                CreateSchema();
                break;
            } catch (const StoreError&) {
                // Four tries in all, counted from 0; the fourth failure goes to the caller, so a
                // database that stays unreachable still stops construction.
                if (attempt >= 3) throw;
            }
        }
        _codeSalt = LoadCodeSalt();
    }

    std::string CodeSalt() override { return _codeSalt; }

    // Adds the account and its first secret together, so neither is left without the other.
    // Returns false when the id or the code hash is already held, as both are unique; the caller
    // has to come with new values, which is why the transaction is not retried.
    bool CreateAccount(const Account& account, const SecretHash& secret, const std::string& codeHash) override {
        return Transaction([&](SqlConn& c) {
            try {
                c.Query("INSERT INTO accounts(id, alias, code_hash) VALUES($1, $2, $3)",
                        {P::Text(account.id), P::Text(account.alias), P::Text(codeHash)});
            } catch (const StoreError& e) {
                // Returning normally leads on to COMMIT. PostgreSQL turns the COMMIT of a failed
                // transaction into a rollback, and in SQLite the refused insert changed nothing,
                // so no row stays behind either way.
                if (e.UniqueViolation()) return false;
                throw;
            }
            c.Query("INSERT INTO account_secrets(account_id, salt, hash) VALUES($1, $2, $3)",
                    {P::Text(account.id), P::Text(secret.salt), P::Text(secret.hash)});
            return true;
        }, /*retryOnUnique=*/false);
    }

    std::optional<Account> FindAccount(const std::string& id) override { return AccountWhere("id", id); }

    std::optional<Account> FindAccountByCode(const std::string& codeHash) override {
        return AccountWhere("code_hash", codeHash);
    }

    std::vector<SecretHash> Secrets(const std::string& accountId) override {
        std::vector<SecretHash> out;
        for (auto& r : Run("SELECT salt, hash FROM account_secrets WHERE account_id = $1", {P::Text(accountId)}))
            out.push_back({r[0].value_or(""), r[1].value_or("")});
        return out;
    }

    // Adds to the account's secrets and replaces none: the table has no unique key, so the same
    // secret added twice is listed twice by Secrets.
    void AddSecret(const std::string& accountId, const SecretHash& secret) override {
        Run("INSERT INTO account_secrets(account_id, salt, hash) VALUES($1, $2, $3)",
            {P::Text(accountId), P::Text(secret.salt), P::Text(secret.hash)});
    }

    // RETURNING makes the update tell whether it hit a row: no row back means no such account.
    // Resumes carry an alias of their own, which stays as it was until the next PutResume.
    bool SetAlias(const std::string& accountId, const std::string& alias) override {
        auto rows = Run("UPDATE accounts SET alias = $2 WHERE id = $1 RETURNING id", {P::Text(accountId), P::Text(alias)});
        return !rows.empty();
    }

    // Replaces the account's resume and returns the rank it got, or 0 for none. The rank search
    // and the insert are separate steps, so another writer can take the rank in between; the
    // UNIQUE column then refuses the insert, and the whole transaction runs again with a fresh
    // search.
    int PutResume(const Resume& r, int wantedRank, int boardSize) override {
        return Transaction([&](SqlConn& c) {
            // Deleting first frees the player's old rank for the search below, so an unchanged
            // wish can get the same rank back, and it clears the way for the insert under the same
            // account_id.
            c.Query("DELETE FROM resumes WHERE account_id = $1", {P::Text(r.id)});
            // The wish is pulled into the board: on 1000 ranks, 0 becomes 1 and 5000 becomes 1000.
            // The inner max keeps the clamp's bounds in order for a board size below 1.
            const int rank = FreeRankNear(c, std::clamp(wantedRank, 1, std::max(1, boardSize)), boardSize);
            std::vector<SqlParam> params = {P::Text(r.id), P::Text(r.alias), P::Text(r.dt)};
            for (int v : {r.aSpd, r.anger, r.bDur, r.bPool, r.cDmg, r.grwB, r.hp, r.pen, r.petSkinID, r.resi, r.skinID})
                params.push_back(P::Int(v));
            // Three texts and eleven numbers fill $1 to $14, so the power is $15 and the rank $16.
            // The column list names rank before power, which is why the statement puts $16 ahead
            // of $15. Without a rank, $16 is neither bound nor mentioned, keeping the parameter
            // count right.
            params.push_back(P::Int(r.CombatPower()));
            // A full board keeps the resume for opcode 12 without a rank.
            std::string rankValue = "$16";
            if (rank > 0) params.push_back(P::Int(rank));
            else rankValue = "NULL";
            c.Query(std::string("INSERT INTO resumes(") + kResumeColumns +
                        ", power) VALUES($1,$2,$3,$4,$5,$6,$7,$8,$9,$10,$11,$12,$13,$14," + rankValue + ",$15)",
                    params);
            return rank;
        }, /*retryOnUnique=*/true);
    }

    std::optional<Resume> ResumeById(const std::string& id) override { return ResumeWhere("account_id", P::Text(id)); }

    std::optional<Resume> ResumeAtRank(int rank) override { return ResumeWhere("rank", P::Int(rank)); }

    void AddCheckpoint(const std::string& accountId, const std::string& mark, const std::string& time) override {
        Run("INSERT INTO checkpoints(account_id, mark, arrived) VALUES($1, $2, $3)",
            {P::Text(accountId), P::Text(mark), P::Text(time)});
    }

    // The times are stored as text and sorted as text, so they come out in time order only if the
    // caller writes them in a form that sorts that way. The mark settles equal times.
    std::vector<std::string> Checkpoints(const std::string& accountId) override {
        std::vector<std::string> out;
        for (auto& r : Run("SELECT mark FROM checkpoints WHERE account_id = $1 ORDER BY arrived, mark",
                           {P::Text(accountId)}))
            out.push_back(r[0].value_or(""));
        return out;
    }

    // One row per account: a second save overwrites the first. In the conflict clause, excluded
    // stands for the row that could not be inserted.
    void PutCloudSave(const std::string& accountId, const std::string& data, const std::string& time) override {
        Run("INSERT INTO cloud_saves(account_id, data, updated) VALUES($1, $2, $3) "
            "ON CONFLICT(account_id) DO UPDATE SET data = excluded.data, updated = excluded.updated",
            {P::Text(accountId), P::Blob(data), P::Text(time)});
    }

    std::optional<std::string> CloudSave(const std::string& accountId) override {
        auto rows = Run("SELECT data FROM cloud_saves WHERE account_id = $1", {P::Text(accountId)});
        if (rows.empty()) return std::nullopt;
        return rows[0][0].value_or("");
    }

    // A new save under a known docId also sets taken back to 0, so DcSave hands it out again even
    // if the previous one had been taken.
    void PutDcSave(const std::string& docId, const std::string& alias, const std::string& data,
                   const std::string& time) override {
        Run("INSERT INTO dc_saves(doc_id, alias, data, taken, updated) VALUES($1, $2, $3, 0, $4) "
            "ON CONFLICT(doc_id) DO UPDATE SET alias = excluded.alias, data = excluded.data, taken = 0, "
            "updated = excluded.updated",
            {P::Text(docId), P::Text(alias), P::Blob(data), P::Text(time)});
    }

    std::optional<std::string> DcSave(const std::string& docId) override {
        auto rows = Run("SELECT data FROM dc_saves WHERE doc_id = $1 AND taken = 0", {P::Text(docId)});
        if (rows.empty()) return std::nullopt;
        return rows[0][0].value_or("");
    }

    // Marks the row without removing its data. The answer is true for any docId that exists, even
    // one already marked, so it does not tell a first taking from a second.
    bool MarkDcTaken(const std::string& docId) override {
        return !Run("UPDATE dc_saves SET taken = 1 WHERE doc_id = $1 RETURNING doc_id", {P::Text(docId)}).empty();
    }

    void AddCorruptionReport(const std::string& accountId, const std::string& reason, const std::string& data,
                             const std::string& time) override {
        Run("INSERT INTO corruption_reports(account_id, reason, data, arrived) VALUES($1, $2, $3, $4)",
            {P::Text(accountId), P::Text(reason), P::Blob(data), P::Text(time)});
    }

    int CorruptionReportCount(const std::string& accountId) override {
        auto rows = Run("SELECT COUNT(*) FROM corruption_reports WHERE account_id = $1", {P::Text(accountId)});
        return rows.empty() ? 0 : ToInt(rows[0][0]);
    }

    // Returns true when the score was stored, as a first score or a higher one. With 500 on the
    // board, a report of 500 or 480 fails the WHERE, returns no row and gives false. An equal
    // score thus keeps its earlier reached value, which decides the order among ties.
    bool PutScore(const std::string& board, const std::string& accountId, std::int64_t score,
                  std::int64_t reached) override {
        // One statement, so two reports of one account racing each other
        // (from two processes) still leave the higher one.
        return !Run("INSERT INTO board_scores(board, account_id, score, reached) VALUES($1, $2, $3, $4) "
                    "ON CONFLICT(board, account_id) DO UPDATE SET score = excluded.score, reached = excluded.reached "
                    "WHERE excluded.score > board_scores.score RETURNING account_id",
                    {P::Text(board), P::Text(accountId), P::Int(score), P::Int(reached)})
                    .empty();
    }

    std::optional<std::int64_t> BestScore(const std::string& board, const std::string& accountId) override {
        auto rows = Run("SELECT score FROM board_scores WHERE board = $1 AND account_id = $2",
                        {P::Text(board), P::Text(accountId)});
        if (rows.empty()) return std::nullopt;
        return ToInt64(rows[0][0]);
    }

    BoardPage ReadBoard(const std::string& board, const std::string& accountId, bool aroundPlayer,
                        int rows) override {
        rows = std::max(rows, 1);
        return OnConn([&](SqlConn& c) { return ReadBoardOn(c, board, accountId, aroundPlayer, rows); });
    }

    // True only for the first unlocking: on a repeat, DO NOTHING returns no row, and the time
    // first stored stays.
    bool UnlockAchievement(const std::string& accountId, const std::string& achievement,
                           const std::string& time) override {
        return !Run("INSERT INTO achievements(account_id, achievement, unlocked) VALUES($1, $2, $3) "
                    "ON CONFLICT(account_id, achievement) DO NOTHING RETURNING achievement",
                    {P::Text(accountId), P::Text(achievement), P::Text(time)})
                    .empty();
    }

    std::vector<std::string> Achievements(const std::string& accountId) override {
        std::vector<std::string> out;
        for (auto& r : Run("SELECT achievement FROM achievements WHERE account_id = $1 ORDER BY unlocked, achievement",
                           {P::Text(accountId)}))
            out.push_back(r[0].value_or(""));
        return out;
    }

    // Asks the database on each call, so a switch made by one process is seen by the others
    // sharing it. A missing row counts as off.
    bool Maintenance() override {
        auto rows = Run("SELECT value FROM meta WHERE key = 'maintenance'");
        return !rows.empty() && rows[0][0].value_or("") == "on";
    }

    void SetMaintenance(bool on) override {
        Run("INSERT INTO meta(key, value) VALUES('maintenance', $1) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
            {P::Text(on ? "on" : "off")});
    }

private:
    // Runs `body` on a pooled connection outside any transaction; a
    // connection that failed (not merely refused a duplicate) is dropped.
    template <class F>
    std::invoke_result_t<F, SqlConn&> OnConn(F body) {
        auto conn = _pool.Acquire();
        try {
            return body(*conn);
        } catch (const StoreError& e) {
            // A duplicate is an ordinary answer from a healthy connection, which goes back to the
            // pool. Other store errors may mean a broken one, so it is closed and a later Acquire
            // opens a new one.
            if (!e.UniqueViolation()) conn.Discard();
            throw;
        }
    }

    std::vector<SqlRow> Run(const std::string& sql, const std::vector<SqlParam>& params = {}) {
        return OnConn([&](SqlConn& c) { return c.Query(sql, params); });
    }

    // The lookups by one column splice only this file's own column names,
    // never outside input.
    std::optional<Account> AccountWhere(const char* column, const std::string& value) {
        auto rows = Run(std::string("SELECT id, alias FROM accounts WHERE ") + column + " = $1", {P::Text(value)});
        if (rows.empty()) return std::nullopt;
        return Account{rows[0][0].value_or(""), rows[0][1].value_or("")};
    }

    std::optional<Resume> ResumeWhere(const char* column, SqlParam value) {
        auto rows = Run(std::string("SELECT ") + kResumeColumns + " FROM resumes WHERE " + column + " = $1",
                        {std::move(value)});
        if (rows.empty()) return std::nullopt;
        return ResumeFromRow(rows[0]);
    }

    // A connection whose transaction cannot even be rolled back is dropped.
    static void RollBack(SqlPool::Lease& conn) {
        try {
            conn->Query("ROLLBACK");
        } catch (const StoreError&) {
            conn.Discard();
        }
    }

    // Runs `body` in one write transaction; a unique-rank or same-account
    // collision with another process is retried from the start.
    template <class F>
    std::invoke_result_t<F, SqlConn&> Transaction(F body, bool retryOnUnique) {
        for (int attempt = 0;; ++attempt) {
            // Taken inside the loop, so the connection is returned before each retry, and one
            // discarded by a failed rollback is replaced by another.
            auto conn = _pool.Acquire();
            try {
                conn->BeginWrite();
                auto result = body(*conn);
                // Part of the try: an error while committing is rolled back and reported like one
                // from the body, and the result is returned only once the COMMIT has gone through.
                conn->Query("COMMIT");
                return result;
            } catch (const StoreError& e) {
                RollBack(conn);
                // Up to 51 runs in all, and only for duplicates; other errors are thrown at once.
                // Each retry starts from a rolled-back state and so sees the rank the other writer
                // took.
                if (!(retryOnUnique && e.UniqueViolation() && attempt < 50)) throw;
            } catch (...) {
                RollBack(conn);
                throw;
            }
        }
    }

    // Builds one page of a board and, if the account has a score there, the player's own row.
    // Without a score the page starts at the top, even when aroundPlayer is set. Ties share a rank
    // and the next lower score skips ahead: scores 90, 80, 80, 70 rank 1, 2, 2, 4.
    static BoardPage ReadBoardOn(SqlConn& c, const std::string& board, const std::string& accountId,
                                 bool aroundPlayer, int rows) {
        BoardPage page;
        std::int64_t offset = 0;
        auto mine = c.Query("SELECT score, reached FROM board_scores WHERE board = $1 AND account_id = $2",
                            {P::Text(board), P::Text(accountId)});
        if (!mine.empty()) {
            const std::int64_t score = ToInt64(mine[0][0]), reached = ToInt64(mine[0][1]);
            // Above: a higher score. Before: everyone listed ahead of the
            // player, which also counts the ties who got there first.
            auto counts = c.Query(
                "SELECT COUNT(*), "
                "COALESCE(SUM(CASE WHEN score > $2 THEN 1 ELSE 0 END), 0), "
                "COALESCE(SUM(CASE WHEN score > $2 OR (score = $2 AND (reached < $3 OR "
                "(reached = $3 AND account_id < $4))) THEN 1 ELSE 0 END), 0) "
                "FROM board_scores WHERE board = $1",
                {P::Text(board), P::Int(score), P::Int(reached), P::Text(accountId)});
            const std::int64_t total = ToInt64(counts[0][0]), above = ToInt64(counts[0][1]),
                               before = ToInt64(counts[0][2]);
            auto account = c.Query("SELECT alias FROM accounts WHERE id = $1", {P::Text(accountId)});
            page.player = BoardRow{above + 1, accountId, account.empty() ? "" : account[0][0].value_or(""), score};
            if (aroundPlayer) {
                // Centred, but a player near the end still gets a full page.
                offset = std::max<std::int64_t>(0, std::min(before - (rows - 1) / 2, total - rows));
            }
        }
        auto listed = c.Query(
            "SELECT b.account_id, a.alias, b.score FROM board_scores b LEFT JOIN accounts a ON a.id = b.account_id "
            "WHERE b.board = $1 ORDER BY b.score DESC, b.reached, b.account_id LIMIT $2 OFFSET $3",
            {P::Text(board), P::Int(rows), P::Int(offset)});
        std::int64_t rank = 1;
        // A page that starts further down may open in the middle of a tie, so its first rank comes
        // from counting higher scores and not from the offset.
        if (offset > 0 && !listed.empty()) {
            auto higher = c.Query("SELECT COUNT(*) FROM board_scores WHERE board = $1 AND score > $2",
                                  {P::Text(board), P::Int(ToInt64(listed[0][2]))});
            rank = ToInt64(higher[0][0]) + 1;
        }
        for (std::size_t i = 0; i < listed.size(); ++i) {
            const std::int64_t score = ToInt64(listed[i][2]);
            // Everyone listed before a lower score is above it.
            if (i > 0 && score != page.rows.back().score) rank = offset + static_cast<std::int64_t>(i) + 1;
            page.rows.push_back({rank, listed[i][0].value_or(""), listed[i][1].value_or(""), score});
        }
        return page;
    }

    // The free rank nearest to `wanted` (ties go to the stronger side); 0
    // when every rank is held. Looks in a window that widens as it fills.
    static int FreeRankNear(SqlConn& c, int wanted, int boardSize) {
        // The window starts at 32 ranks either side and grows fourfold. For a wish of 100 it spans
        // 68 to 132, then 1 to 228. If 99 and 100 are held, the search tries 100, 99 and then 101.
        for (int reach = 32;; reach *= 4) {
            const int lo = std::max(1, wanted - reach), hi = std::min(boardSize, wanted + reach);
            std::set<int> held;
            for (auto& r : c.Query("SELECT rank FROM resumes WHERE rank BETWEEN $1 AND $2", {P::Int(lo), P::Int(hi)}))
                held.insert(ToInt(r[0]));
            // Reaches outward one step at a time, so the first free rank met is the nearest. The
            // checks against lo and hi also keep it on the board where the window was cut off.
            for (int d = 0; d <= reach; ++d) {
                if (wanted - d >= lo && !held.count(wanted - d)) return wanted - d;
                if (wanted + d <= hi && !held.count(wanted + d)) return wanted + d;
            }
            // The window covered the whole board and nothing was free. A board size of 0 ends here
            // too, in the first round.
            if (lo == 1 && hi == boardSize) return 0;
        }
    }

    // Runs at each start. IF NOT EXISTS leaves existing tables as they are, so a column changed or
    // added here does not reach a database already in use.
    void CreateSchema() {
        Transaction([](SqlConn& c) {
            const std::string blob = c.BlobType();
            // The rank column is UNIQUE but may be NULL, and both databases let many rows hold
            // NULL, so any number of resumes can go without a rank. The board_scores_by_rank index
            // has the same order as the page listing, including its tie-breaks.
            const std::string statements[] = {
                "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL)",
                "CREATE TABLE IF NOT EXISTS accounts(id TEXT PRIMARY KEY, alias TEXT NOT NULL, "
                "code_hash TEXT NOT NULL UNIQUE)",
                "CREATE TABLE IF NOT EXISTS account_secrets(account_id TEXT NOT NULL, salt TEXT NOT NULL, "
                "hash TEXT NOT NULL)",
                "CREATE INDEX IF NOT EXISTS account_secrets_by_account ON account_secrets(account_id)",
                "CREATE TABLE IF NOT EXISTS cloud_saves(account_id TEXT PRIMARY KEY, data " + blob +
                    " NOT NULL, updated TEXT NOT NULL)",
                "CREATE TABLE IF NOT EXISTS dc_saves(doc_id TEXT PRIMARY KEY, alias TEXT NOT NULL, data " + blob +
                    " NOT NULL, taken INTEGER NOT NULL DEFAULT 0, updated TEXT NOT NULL)",
                "CREATE TABLE IF NOT EXISTS resumes(account_id TEXT PRIMARY KEY, alias TEXT NOT NULL, dt TEXT NOT NULL, "
                "a_spd INTEGER NOT NULL, anger INTEGER NOT NULL, b_dur INTEGER NOT NULL, b_pool INTEGER NOT NULL, "
                "c_dmg INTEGER NOT NULL, grw_b INTEGER NOT NULL, hp INTEGER NOT NULL, pen INTEGER NOT NULL, "
                "pet_skin_id INTEGER NOT NULL, resi INTEGER NOT NULL, skin_id INTEGER NOT NULL, power BIGINT NOT NULL, "
                "rank INTEGER UNIQUE)",
                "CREATE TABLE IF NOT EXISTS checkpoints(account_id TEXT NOT NULL, mark TEXT NOT NULL, arrived TEXT NOT NULL)",
                "CREATE TABLE IF NOT EXISTS corruption_reports(account_id TEXT NOT NULL, reason TEXT NOT NULL, data " +
                    blob + " NOT NULL, arrived TEXT NOT NULL)",
                "CREATE TABLE IF NOT EXISTS board_scores(board TEXT NOT NULL, account_id TEXT NOT NULL, "
                "score BIGINT NOT NULL, reached BIGINT NOT NULL, PRIMARY KEY(board, account_id))",
                "CREATE INDEX IF NOT EXISTS board_scores_by_rank ON board_scores(board, score DESC, reached, account_id)",
                "CREATE TABLE IF NOT EXISTS achievements(account_id TEXT NOT NULL, achievement TEXT NOT NULL, "
                "unlocked TEXT NOT NULL, PRIMARY KEY(account_id, achievement))",
            };
            for (const auto& s : statements) c.Query(s);
            // Transaction stores its body's result, so the body cannot return void.
            return true;
        }, /*retryOnUnique=*/false);
    }

    // Offers a fresh salt, which is kept only if none is stored, then reads back what is there.
    // Processes starting together on a new database thus end up with the same salt, whichever
    // insert came first.
    std::string LoadCodeSalt() {
        Run("INSERT INTO meta(key, value) VALUES('code_salt', $1) ON CONFLICT(key) DO NOTHING",
            {P::Text(Crypto::RandomHex(16))});
        auto rows = Run("SELECT value FROM meta WHERE key = 'code_salt'");
        if (rows.empty() || !rows[0][0]) throw StoreError("the store has no code salt");
        return *rows[0][0];
    }

    SqlPool _pool;
    std::string _codeSalt;
};

}  // namespace

// The path is captured by value, because the pool calls the opener long after this function has
// returned.
std::unique_ptr<Store> OpenSqliteStore(const std::string& path) {
    // SQLite writes one at a time anyway; a few connections let reads pass.
    return std::make_unique<SqlStore>([path] { return OpenSqliteConn(path); }, 8);
}

std::unique_ptr<Store> OpenPostgresStore(const std::string& conninfo) {
    // The limit of 16 holds for this one store; each further process on the same database brings
    // its own 16.
    return std::make_unique<SqlStore>([conninfo] { return OpenPostgresConn(conninfo); }, 16);
}

}  // namespace ew::server
