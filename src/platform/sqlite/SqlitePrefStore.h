#pragma once
// Preference store in one SQLite file. All rows are loaded at open and reads are
// served from memory (the game reads often); writes wait in memory until Save(),
// which writes them all in one transaction, so a crash leaves either the whole
// previous flush or the whole new one on disk. Game thread only.
#include "platform/BufferedPrefStore.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

struct sqlite3;
struct sqlite3_stmt;

namespace ew {

// ReadOnly is for tools that only look: the file must exist, nothing is
// created or written (Save() with changes pending is refused).
enum class PrefAccess { ReadWrite, ReadOnly };

// The factory the apps use: nullptr (with `error` filled) when the file cannot
// be opened or is not a preference database.
std::unique_ptr<PrefStore> OpenSqlitePrefStore(const std::string& path, std::string* error = nullptr,
                                               PrefAccess access = PrefAccess::ReadWrite);

// $XDG_DATA_HOME/emberwing/prefs.db, else ~/.local/share/emberwing/prefs.db.
std::string DefaultPrefStorePath();

class SqlitePrefStore final : public BufferedPrefStore {
public:
    // Read-write, it creates the file (and its parent directories) when
    // missing; read-only, a missing file is an error. A file that is not a
    // preference database is refused and left exactly as it was. nullptr on
    // failure, with the reason in `error` and the engine log.
    static std::unique_ptr<SqlitePrefStore> Open(const std::string& path, std::string* error = nullptr,
                                                 PrefAccess access = PrefAccess::ReadWrite);

    // Closes without saving: writes since the last Save() are lost.
    ~SqlitePrefStore() override;
    SqlitePrefStore(const SqlitePrefStore&) = delete;
    SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

    bool Save() override;
    // The commit runs on the store's own thread, so a frame never waits on the
    // disk; a commit still under way when the next comes leaves the new
    // writes pending for the one after (or for Save()).
    void SaveInBackground() override;
    std::optional<bool> TakeBackgroundResult() override;

    const std::string& Path() const { return _path; }

private:
    // One transaction for the changes; false (rolled back, logged) on failure.
    bool Commit(const Changes& changes);
    // True, with the error logged, for a store opened read-only.
    bool RefusedReadOnly() const;
    // Takes in the outcome of a background commit that has ended; with `wait`,
    // first waits for one under way.
    void Settle(bool wait);
    void Worker();

    SqlitePrefStore(std::string path, sqlite3* db, PrefAccess access);
    bool Prepare(std::string* error);
    bool LoadAll(std::string* error);

    std::string _path;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    PrefAccess _access;

    std::thread _worker;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _commitAsked = false;  // _inFlight waits for the worker
    bool _commitEnded = false;  // ... and the worker is done with it
    bool _commitOk = false;
    bool _stopping = false;
};

}  // namespace ew
