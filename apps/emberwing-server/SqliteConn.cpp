#include <sqlite3.h>

#include <string>

#include "SqlConn.h"
#include "Store.h"

namespace ew::server {
namespace {

// "$3" becomes "?3": SQLite numbers parameters the same way with another sign.
std::string ToSqliteParams(const std::string& sql) {
    std::string out = sql;
    for (std::size_t i = 0; i + 1 < out.size(); ++i)
        if (out[i] == '$' && out[i + 1] >= '0' && out[i + 1] <= '9') out[i] = '?';
    return out;
}

class SqliteConn final : public SqlConn {
public:
    explicit SqliteConn(const std::string& path) {
        const int rc = sqlite3_open_v2(path.c_str(), &_db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            // A failed open usually still leaves a handle, which owns the message and has to be
            // closed; the text is copied out first. Only a null handle falls back to the text for
            // the code.
            std::string why = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
            sqlite3_close(_db);
            _db = nullptr;
            throw StoreError("cannot open " + path + ": " + why);
        }
        // Other connections of this process and other processes (the
        // operator's maintenance switch) hold the lock for moments only.
        sqlite3_busy_timeout(_db, 10000);
        // The timeout is already set here, because switching to WAL can itself meet another
        // connection's lock.
        Query("PRAGMA journal_mode=WAL", {});
        Query("PRAGMA synchronous=NORMAL", {});
    }
    ~SqliteConn() override { sqlite3_close(_db); }

    std::vector<SqlRow> Query(const std::string& sql, const std::vector<SqlParam>& params) override {
        sqlite3_stmt* stmt = nullptr;
        const std::string text = ToSqliteParams(sql);
        if (sqlite3_prepare_v2(_db, text.c_str(), static_cast<int>(text.size()), &stmt, nullptr) != SQLITE_OK)
            throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(_db));
        // Finalizes the statement on every way out, including the throw in the loop below.
        struct Finalize {
            sqlite3_stmt* s;
            ~Finalize() { sqlite3_finalize(s); }
        } finalize{stmt};
        for (std::size_t i = 0; i < params.size(); ++i) {
            // SQLite counts parameters from 1, so params[0] is "?1".
            const int at = static_cast<int>(i + 1);
            const SqlParam& p = params[i];
            switch (p.kind) {
                case SqlParam::Kind::Int: sqlite3_bind_int64(stmt, at, p.number); break;
                case SqlParam::Kind::Text:
                    sqlite3_bind_text(stmt, at, p.text.data(), static_cast<int>(p.text.size()), SQLITE_TRANSIENT);
                    break;
                case SqlParam::Kind::Blob:
                    sqlite3_bind_blob(stmt, at, p.text.data(), static_cast<int>(p.text.size()), SQLITE_TRANSIENT);
                    break;
            }
        }
        std::vector<SqlRow> rows;
        for (;;) {
            const int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) {
                // Only the extended code tells a duplicate key from other broken constraints; it
                // becomes UniqueViolation() on the error.
                const int ext = sqlite3_extended_errcode(_db);
                throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(_db),
                                 ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY);
            }
            SqlRow row;
            const int n = sqlite3_column_count(stmt);
            for (int c = 0; c < n; ++c) {
                if (sqlite3_column_type(stmt, c) == SQLITE_NULL) {
                    row.emplace_back(std::nullopt);
                    continue;
                }
                // Read as a blob, a number comes back as its decimal text, 42 as "42". The pointer
                // is null for an empty blob, which becomes an empty string, distinct from the
                // nullopt of NULL.
                const void* bytes = sqlite3_column_blob(stmt, c);
                const int size = sqlite3_column_bytes(stmt, c);
                row.emplace_back(std::string(static_cast<const char*>(bytes), bytes ? static_cast<std::size_t>(size) : 0));
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

    // IMMEDIATE takes the write lock at once: two transactions that both read
    // first and then write would otherwise deadlock on the upgrade.
    void BeginWrite() override { Query("BEGIN IMMEDIATE", {}); }
    const char* BlobType() const override { return "BLOB"; }

private:
    sqlite3* _db = nullptr;
};

}  // namespace

std::unique_ptr<SqlConn> OpenSqliteConn(const std::string& path) { return std::make_unique<SqliteConn>(path); }

}  // namespace ew::server
