#pragma once
// Preference store in one SQLite file. All rows are loaded at open and reads are
// served from memory (the game reads often); writes wait in memory until Save(),
// which writes them all in one transaction, so a crash leaves either the whole
// previous flush or the whole new one on disk. Game thread only.
#include "platform/PrefStore.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace ew {

class SqlitePrefStore final : public PrefStore {
public:
    // Creates the file (and its parent directories) when missing. A file that
    // is not a preference database is refused and left exactly as it was.
    // nullptr on failure, with the reason in `error` and the engine log.
    static std::unique_ptr<SqlitePrefStore> Open(const std::string& path, std::string* error = nullptr);

    // Closes without saving: writes since the last Save() are lost.
    ~SqlitePrefStore() override;
    SqlitePrefStore(const SqlitePrefStore&) = delete;
    SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

    using PrefStore::GetString;  // keep the fallback overload visible on this type

    std::optional<std::string> GetString(std::string_view key) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    bool Save() override;

    const std::string& Path() const { return _path; }

private:
    SqlitePrefStore(std::string path, sqlite3* db);
    bool Prepare(std::string* error);
    bool LoadAll(std::string* error);

    std::string _path;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    std::map<std::string, std::string, std::less<>> _committed;  // mirrors the file
    // nullopt marks a delete, so a delete of a saved key hides it until Save().
    std::map<std::string, std::optional<std::string>, std::less<>> _pending;
};

}  // namespace ew
