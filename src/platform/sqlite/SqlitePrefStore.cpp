#include "platform/sqlite/SqlitePrefStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/Trace.h"

namespace ew {
namespace {

namespace fs = std::filesystem;

// Marks the file as ours in its header, so a database of another program that
// happens to sit at our path is refused instead of written into.
constexpr int kApplicationId = 0x45575046;  // "EWPF"
constexpr int kSchemaVersion = 1;
// Another copy of the game may hold the write lock for a moment; waiting a
// little beats failing the save, waiting long would freeze the frame.
constexpr std::chrono::milliseconds kLockWait{1000};

// Why a first read of the file failed, in words a player's bug report can carry.
std::string DescribeReadFailure(sqlite3* db, int rc, const std::string& path) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
            return fmt::format("{} is not a preference database; it was left untouched", path);
        case SQLITE_CORRUPT:
            return fmt::format("{} is damaged ({}); it was left untouched", path, sqlite3_errmsg(db));
        default:
            return fmt::format("cannot read {}: {}", path, sqlite3_errmsg(db));
    }
}

// One-row query of integer columns; rc carries the failure for DescribeReadFailure.
bool QueryInts(sqlite3* db, const char* sql, std::vector<sqlite3_int64>* out, int* rc) {
    sqlite3_stmt* st = nullptr;
    *rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (*rc != SQLITE_OK) return false;
    *rc = sqlite3_step(st);
    const bool ok = *rc == SQLITE_ROW;
    if (ok) {
        out->clear();
        for (int i = 0; i < sqlite3_column_count(st); ++i) out->push_back(sqlite3_column_int64(st, i));
        *rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    return ok;
}

// Binds with an explicit length so embedded NULs and megabyte values survive;
// the text must outlive the step (it is not copied).
int BindText(sqlite3_stmt* st, int index, const std::string& text) {
    return sqlite3_bind_text64(st, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Switching the journal mode needs the file to itself, and SQLite answers a
// lock held there by another connection at once instead of through the busy
// handler (two connections must never wait on each other). Another copy of the
// game setting up the same new file holds it only for a moment, so this asks
// again for as long as a save would wait for its lock.
bool SwitchToWal(sqlite3* db, std::string* mode, int* rc) {
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    for (;;) {
        sqlite3_stmt* st = nullptr;
        *rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &st, nullptr);
        if (*rc == SQLITE_OK) *rc = sqlite3_step(st);
        if (*rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            *mode = text ? text : "";
        }
        sqlite3_finalize(st);
        if (*rc == SQLITE_ROW) return true;
        if ((*rc & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

std::string HomeFromPasswd() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buf(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd pw{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) != 0 || !found || !pw.pw_dir) return {};
    return pw.pw_dir;
}

bool IsUsableBase(const char* dir) { return dir && *dir && fs::path(dir).is_absolute(); }

// A path as a URI filename: every byte outside the unreserved set and '/' is
// percent-encoded, so '?', '#' and '%' in a player's path stay part of it.
std::string FileUri(const std::string& path, std::string_view query) {
    std::error_code ec;
    fs::path full = fs::absolute(path, ec);
    if (ec) full = path;
    std::string uri = "file:";
    for (unsigned char c : full.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') uri += static_cast<char>(c);
        else uri += fmt::format("%{:02X}", c);
    }
    uri += '?';
    uri += query;
    return uri;
}

// A file a reader would open read-only. SQLite creates the write-ahead log and
// its index beside a log-mode file even for a read-only connection, and leaves
// them. When neither they nor a rollback journal is there, every saved change
// is in the file itself (the last writer closed cleanly) and it can be read as
// immutable, which touches nothing else; when they are, a writer is running or
// crashed and its log has to be read through them.
std::string ReadOnlyUri(const std::string& path) {
    std::error_code ec;
    for (const char* side : {"-wal", "-shm", "-journal"})
        if (fs::exists(path + side, ec)) return FileUri(path, "mode=ro");
    return FileUri(path, "mode=ro&immutable=1");
}

}  // namespace

std::unique_ptr<PrefStore> OpenSqlitePrefStore(const std::string& path, std::string* error, PrefAccess access) {
    return SqlitePrefStore::Open(path, error, access);
}

std::string DefaultPrefStorePath() {
    fs::path base;
    // A relative XDG_DATA_HOME is invalid by the base-directory rules and is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); IsUsableBase(xdg)) {
        base = xdg;
    } else {
        const char* env = std::getenv("HOME");
        std::string home = IsUsableBase(env) ? std::string(env) : HomeFromPasswd();
        if (home.empty()) return {};
        base = fs::path(home) / ".local" / "share";
    }
    return (base / "emberwing" / "prefs.db").string();
}

SqlitePrefStore::SqlitePrefStore(std::string path, sqlite3* db, PrefAccess access)
    : _path(std::move(path)), _db(db), _access(access) {}

SqlitePrefStore::~SqlitePrefStore() {
    // A commit under way was a save already made: it ends before the file closes.
    Settle(true);
    if (_worker.joinable()) {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _wake.notify_all();
        _worker.join();
    }
    if (!_pending.empty())
        EngineLog::Warning("Preferences: closing {} with {} unsaved changes; they are dropped", _path,
                           _pending.size());
    sqlite3_finalize(_upsert);
    sqlite3_finalize(_delete);
    sqlite3_close_v2(_db);
}

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::Open(const std::string& path, std::string* error,
                                                      PrefAccess access) {
    auto fail = [error](std::string why) -> std::unique_ptr<SqlitePrefStore> {
        EngineLog::Error("Preferences: {}", why);
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (path.empty()) return fail("no preference file path (neither XDG_DATA_HOME nor HOME gives one)");

    const bool readOnly = access == PrefAccess::ReadOnly;
    const fs::path file(path);
    std::error_code ec;
    if (readOnly && !fs::exists(file, ec))
        return fail(fmt::format("there is no preference file {}{}", path, ec ? ": " + ec.message() : ""));
    if (!readOnly && file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
        if (ec)
            return fail(fmt::format("cannot create the directory {} for the preference file: {}",
                                    file.parent_path().string(), ec.message()));
    }
    if (fs::is_directory(file, ec)) return fail(fmt::format("{} is a directory, not a preference file", path));

    sqlite3* raw = nullptr;
    int rc = readOnly ? sqlite3_open_v2(ReadOnlyUri(path).c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
                      : sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // From here the store owns the handle, so every early return closes it.
    std::unique_ptr<SqlitePrefStore> store(new SqlitePrefStore(path, raw, access));
    if (rc != SQLITE_OK)
        return fail(fmt::format("cannot open {}: {}", path, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, static_cast<int>(kLockWait.count()));
    // The file is the player's to edit; its schema must not run code on our writes.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);

    // Everything up to the journal switch only reads (preparing the writes
    // included), so a file that turns out not to be ours is never written.
    std::vector<sqlite3_int64> row;
    if (!QueryInts(raw, "PRAGMA application_id", &row, &rc)) return fail(DescribeReadFailure(raw, rc, path));
    const sqlite3_int64 appId = row.at(0);
    if (!QueryInts(raw,
                   "SELECT count(*), coalesce(sum(type = 'table' AND name = 'prefs'), 0) FROM sqlite_master",
                   &row, &rc))
        return fail(DescribeReadFailure(raw, rc, path));
    const bool empty = row.at(0) == 0;
    const bool hasPrefs = row.at(1) != 0;
    if (appId != 0 && appId != kApplicationId)
        return fail(fmt::format("{} is a database of another program; it was left untouched", path));
    if (!empty && !hasPrefs)
        return fail(fmt::format("{} is not a preference database (it has no prefs table); it was left untouched",
                                path));
    if (hasPrefs) {
        if (!QueryInts(raw, "SELECT count(*) FROM pragma_table_info('prefs') WHERE name IN ('key', 'value')", &row,
                       &rc))
            return fail(DescribeReadFailure(raw, rc, path));
        if (row.at(0) != 2)
            return fail(fmt::format("{} has a prefs table of an unknown layout; it was left untouched", path));
        std::string why;
        if (!readOnly && !store->Prepare(&why))
            return fail(fmt::format("{} has a prefs table of an unknown layout ({}); it was left untouched", path, why));
        if (!store->LoadAll(&why)) return fail(std::move(why));
    }
    if (readOnly) return store;
    if (sqlite3_db_readonly(raw, "main") == 1) return fail(fmt::format("{} is read-only; saves would be lost", path));

    // WAL with a full sync per commit: a Save() that returned true survives a
    // crash or power cut, and a crash mid-Save leaves the previous flush.
    std::string mode;
    if (!SwitchToWal(raw, &mode, &rc)) return fail(fmt::format("cannot set up {}: {}", path, sqlite3_errmsg(raw)));
    if (mode != "wal")
        // Some file systems have no shared memory for WAL; the rollback journal
        // with full sync is just as safe, only slower.
        EngineLog::Warning("Preferences: {} cannot use write-ahead logging (journal mode {})", path, mode);
    if (sqlite3_exec(raw, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(fmt::format("cannot set up {}: {}", path, sqlite3_errmsg(raw)));

    if (empty) {
        const std::string init = fmt::format(
            "BEGIN IMMEDIATE;"
            "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
            "PRAGMA application_id={};"
            "PRAGMA user_version={};"
            "COMMIT;",
            kApplicationId, kSchemaVersion);
        if (sqlite3_exec(raw, init.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            std::string why = fmt::format("cannot create the preference table in {}: {}", path, sqlite3_errmsg(raw));
            if (!sqlite3_get_autocommit(raw)) sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
            return fail(std::move(why));
        }
        EngineLog::Info("Preferences: created {}", path);
        // Loading covers another copy of the game that created and filled the
        // table between our look and our create.
        std::string why;
        if (!store->Prepare(&why)) return fail(fmt::format("cannot prepare the writes to {}: {}", path, why));
        if (!store->LoadAll(&why)) return fail(std::move(why));
    }
    return store;
}

bool SqlitePrefStore::Prepare(std::string* error) {
    // The upsert needs `key` to be the table's key; a hand-made table without it
    // is refused here rather than filled with duplicate rows.
    static constexpr const char* kUpsert =
        "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
    static constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
    if (sqlite3_prepare_v3(_db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &_upsert, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(_db, kDelete, -1, SQLITE_PREPARE_PERSISTENT, &_delete, nullptr) != SQLITE_OK) {
        *error = sqlite3_errmsg(_db);
        return false;
    }
    return true;
}

bool SqlitePrefStore::LoadAll(std::string* error) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(_db, "SELECT key, value FROM prefs", -1, &st, nullptr);
    int skipped = 0;
    while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        // column_text before column_bytes: the length is of the text form.
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const int keyLen = sqlite3_column_bytes(st, 0);
        const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        const int valueLen = sqlite3_column_bytes(st, 1);
        // Only a hand-edited file has NULLs; such a row holds nothing of ours,
        // and the rows beside it are still the player's.
        if (!key || !value) {
            ++skipped;
            continue;
        }
        _committed.insert_or_assign(std::string(key, keyLen), std::string(value, valueLen));
    }
    sqlite3_finalize(st);
    if (skipped > 0)
        EngineLog::Warning("Preferences: {} has {} row(s) without a key or a value; they were skipped", _path,
                           skipped);
    if (rc != SQLITE_DONE) {
        *error = DescribeReadFailure(_db, rc, _path);
        return false;
    }
    return true;
}

bool SqlitePrefStore::Commit(const Changes& changes) {
    auto fail = [&]() {
        // Read the message before ROLLBACK replaces it.
        std::string why = sqlite3_errmsg(_db);
        if (!sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        EngineLog::Error("Preferences: saving {} changes to {} failed: {}; they stay pending for the next save",
                         changes.size(), _path, why);
        return false;
    };
    // IMMEDIATE takes the write lock up front, so the batch cannot fail halfway
    // on a lock taken by someone else between its statements.
    if (sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    for (const auto& [key, value] : changes) {
        sqlite3_stmt* st = value ? _upsert : _delete;
        int rc = BindText(st, 1, key);
        if (rc == SQLITE_OK && value) rc = BindText(st, 2, *value);
        if (rc == SQLITE_OK) rc = sqlite3_step(st);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (rc != SQLITE_DONE) return fail();
    }
    // A COMMIT that reports failure may still have reached the disk; the retry
    // is harmless because every statement sets a final state.
    if (sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    return true;
}

void SqlitePrefStore::Settle(bool wait) {
    // Only this thread sets _commitAsked, so it reads it unlocked: a frame with
    // no commit under way takes no lock.
    if (!_commitAsked) return;
    std::unique_lock lock(_mutex);
    if (wait) _wake.wait(lock, [this] { return _commitEnded; });
    if (!_commitEnded) return;
    _commitAsked = _commitEnded = false;
    const bool ok = _commitOk;
    lock.unlock();
    SettleInFlight(ok);
    // Several ended commits between two questions answer as their worst.
    _backgroundResult = _backgroundResult.value_or(true) && ok;
}

void SqlitePrefStore::Worker() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stopping || (_commitAsked && !_commitEnded); });
        if (_commitAsked && !_commitEnded) {
            lock.unlock();
            const bool ok = Commit(_inFlight);
            lock.lock();
            _commitOk = ok;
            _commitEnded = true;
            _wake.notify_all();
            continue;
        }
        if (_stopping) return;
    }
}

bool SqlitePrefStore::RefusedReadOnly() const {
    if (_access != PrefAccess::ReadOnly) return false;
    EngineLog::Error("Preferences: {} was opened read-only; {} changes are not saved", _path, _pending.size());
    return true;
}

bool SqlitePrefStore::Save() {
    Settle(true);
    if (_pending.empty()) return true;
    if (RefusedReadOnly() || !Commit(_pending)) return false;
    CommitPending();
    return true;
}

void SqlitePrefStore::SaveInBackground() {
    Settle(false);
    if (_pending.empty()) return;
    if (RefusedReadOnly()) {
        _backgroundResult = false;
        return;
    }
    std::lock_guard lock(_mutex);
    if (_commitAsked) return;  // the next save takes these along
    _inFlight = std::move(_pending);
    _pending.clear();
    _commitAsked = true;
    if (!_worker.joinable()) _worker = std::thread([this] { Worker(); });
    _wake.notify_all();
}

std::optional<bool> SqlitePrefStore::TakeBackgroundResult() {
    Settle(false);
    auto r = _backgroundResult;
    _backgroundResult.reset();
    return r;
}

}  // namespace ew
