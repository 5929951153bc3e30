#pragma once
// The game's server running inside the test process on 127.0.0.1 and a free
// port, on a fresh SQLite store of its own that goes away with it. For the
// server's own tests and for the game's end-to-end tests against it.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "GameServer.h"
#include "Store.h"

namespace ew::test {

struct TestServerOptions {
    // The operator's setting file; empty: the default setting.
    std::string settingFile;
    std::string altSettingUrl;
    // One line per request on standard error.
    bool logRequests = false;
};

class TestServer {
public:
    using Options = TestServerOptions;

    explicit TestServer(Options options = {}) {
        static std::atomic<int> counter{0};
        _dir = std::filesystem::temp_directory_path() /
               ("ew-server-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        _store = server::OpenSqliteStore((_dir / "server.db").string());
        server::ServerOptions so;
        so.bind = "127.0.0.1";
        so.port = 0;
        so.settingFile = options.settingFile;
        so.altSettingUrl = options.altSettingUrl;
        so.logRequests = options.logRequests;
        so.threads = 16;
        _server = std::make_unique<server::GameServer>(*_store, so);
        _server->Start();
    }
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    ~TestServer() {
        _server.reset();
        _store.reset();
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    // "http://127.0.0.1:PORT", the base address the game is given.
    std::string Url() const { return _server->Url(); }
    server::Store& store() { return *_store; }
    void SetMaintenance(bool on) { _store->SetMaintenance(on); }
    std::filesystem::path Dir() const { return _dir; }

private:
    std::filesystem::path _dir;
    std::unique_ptr<server::Store> _store;
    std::unique_ptr<server::GameServer> _server;
};

}  // namespace ew::test
