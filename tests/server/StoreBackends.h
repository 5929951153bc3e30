#pragma once
// The store tests run the same bodies on SQLite (always) and on PostgreSQL
// when EMBERWING_TEST_PG names a server (./test starts a private one).
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

#include "Crypto.h"
#include "SqlConn.h"
#include "Store.h"

namespace ew::test {

inline const char* kPgSkip =
    "PostgreSQL tests skipped: set EMBERWING_TEST_PG to a libpq connection string "
    "(./test does it with `eval \"$(tools/pg_test.sh start)\"`)";

// One empty database per test; Open() gives another store on the same
// database, as a second server process would have.
class StoreBackend {
public:
    explicit StoreBackend(const std::string& kind) : _kind(kind) {}
    ~StoreBackend() {
        std::error_code ec;
        if (!_dir.empty()) std::filesystem::remove_all(_dir, ec);
        if (!_schema.empty()) {
            try {
                server::OpenPostgresConn(_base)->Query("DROP SCHEMA " + _schema + " CASCADE", {});
            } catch (const std::exception&) {
            }
        }
    }

    // False when the backend is not available here.
    bool Prepare() {
        static std::atomic<int> counter{0};
        if (_kind == "sqlite") {
            _dir = std::filesystem::temp_directory_path() /
                   ("ew-store-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
            std::filesystem::remove_all(_dir);
            std::filesystem::create_directories(_dir);
            return true;
        }
        const char* env = std::getenv("EMBERWING_TEST_PG");
        if (!env || !*env) return false;
        _base = env;
        // A schema per test keeps parallel test processes apart.
        _schema = "t_" + server::Crypto::RandomHex(8);
        server::OpenPostgresConn(_base)->Query("CREATE SCHEMA " + _schema, {});
        return true;
    }

    // The SQLite backend's file, for a test that reaches past the store.
    std::string SqlitePath() const { return (_dir / "store.db").string(); }

    std::unique_ptr<server::Store> Open() const {
        if (_kind == "sqlite") return server::OpenSqliteStore(SqlitePath());
        return server::OpenPostgresStore(_base + " options='-csearch_path=" + _schema + "'");
    }

private:
    std::string _kind;
    std::filesystem::path _dir;
    std::string _base, _schema;
};

class StoreTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        _backend = std::make_unique<StoreBackend>(GetParam());
        if (!_backend->Prepare()) GTEST_SKIP() << kPgSkip;
        _store = _backend->Open();
    }
    std::unique_ptr<StoreBackend> _backend;
    std::unique_ptr<server::Store> _store;
};

}  // namespace ew::test
