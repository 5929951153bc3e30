#pragma once
// The game's server: the remote setting file, the alternative-address
// service, the game-services accounts and both gateway endpoints. Holds no
// state of its own beyond the served setting file: everything players own
// lives in the Store, so several processes can share one database.
#include <memory>
#include <string>
#include <thread>

#include "SettingSource.h"
#include "Store.h"

namespace httplib {
class Server;
}

namespace ew::server {

struct ServerOptions {
    std::string bind = "127.0.0.1";
    // 0: any free port.
    int port = 0;
    std::string settingFile;
    // Where players reach this server; empty: http://BIND:PORT.
    std::string publicUrl;
    std::string altSettingUrl;
    int threads = 64;
    // One line per request on standard error.
    bool logRequests = true;
};

class GameServer {
public:
    GameServer(Store& store, ServerOptions options);
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;
    ~GameServer();

    // Binds and serves on a thread of its own; throws std::runtime_error when
    // the address cannot be bound or the setting file is unusable.
    void Start();
    // Serves on the calling thread until Stop().
    void Run();
    void Stop();

    int Port() const { return _port; }
    // http://BIND:PORT
    std::string Url() const;

private:
    void Bind();
    void Routes();

    Store& _store;
    ServerOptions _options;
    std::unique_ptr<httplib::Server> _http;
    std::unique_ptr<SettingSource> _setting;
    std::thread _thread;
    int _port = 0;
    int _socketFd = -1;
};

// Text rules shared by the accounts and the gateway.
class ServerText {
public:
    // 1 to 24 characters of UTF-8 text without control characters.
    static bool ValidAlias(const std::string& alias);
    // ISO 8601 in UTC, to the millisecond.
    static std::string Now();
    // Customer-service documents carry ids with this start.
    static constexpr const char* kCsPrefix = "mqpLatch";
};

}  // namespace ew::server
