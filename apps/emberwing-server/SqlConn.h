#pragma once
// The little the store needs from a database connection, so that its
// statements are written once for SQLite and PostgreSQL. Statements number
// their parameters $1, $2, ... in both; values are always bound, never
// spliced into the text.
#include <cstdint>
#include <functional>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ew::server {

struct SqlParam {
    enum class Kind { Text, Int, Blob } kind = Kind::Text;
    std::string text;
    std::int64_t number = 0;

    static SqlParam Text(std::string s) { return {Kind::Text, std::move(s), 0}; }
    static SqlParam Int(std::int64_t n) { return {Kind::Int, {}, n}; }
    // Bytes as they arrived: a save text need not be valid UTF-8.
    static SqlParam Blob(std::string s) { return {Kind::Blob, std::move(s), 0}; }
};

using SqlRow = std::vector<std::optional<std::string>>;

class SqlConn {
public:
    virtual ~SqlConn() = default;
    // Runs one statement; the rows of a query, every value as text (blobs as
    // their bytes). Throws StoreError.
    virtual std::vector<SqlRow> Query(const std::string& sql, const std::vector<SqlParam>& params = {}) = 0;
    // Starts a transaction that will write.
    virtual void BeginWrite() = 0;
    // The column type for bytes.
    virtual const char* BlobType() const = 0;
};

// Connections are made on demand and reused; a store serves many threads.
class SqlPool {
public:
    // At most `maxOpen` connections at once: a database serves a limited
    // number, shared by every server process.
    SqlPool(std::function<std::unique_ptr<SqlConn>()> open, int maxOpen) : _open(std::move(open)), _maxOpen(maxOpen) {}

    class Lease {
    public:
        Lease(SqlPool& pool, std::unique_ptr<SqlConn> conn) : _pool(pool), _conn(std::move(conn)) {}
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease();
        SqlConn* operator->() { return _conn.get(); }
        SqlConn& operator*() { return *_conn; }
        // A connection that failed mid-way is dropped instead of reused.
        void Discard();

    private:
        SqlPool& _pool;
        std::unique_ptr<SqlConn> _conn;
    };

    Lease Acquire();

private:
    friend class Lease;
    std::function<std::unique_ptr<SqlConn>()> _open;
    int _maxOpen;
    int _opened = 0;
    std::mutex _mutex;
    std::condition_variable _returned;
    std::vector<std::unique_ptr<SqlConn>> _idle;
};

std::unique_ptr<SqlConn> OpenSqliteConn(const std::string& path);
std::unique_ptr<SqlConn> OpenPostgresConn(const std::string& conninfo);

}  // namespace ew::server
