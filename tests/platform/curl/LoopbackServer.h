#pragma once
// A real HTTP server on 127.0.0.1 and a port of its own, serving from a
// background thread, for tests that drive the real client. Routes are set
// before it starts (the server reads them from its own threads).
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/HttpClient.h"

namespace ew::test {

class LoopbackServer {
public:
    explicit LoopbackServer(const std::function<void(httplib::Server&)>& routes) {
        // A connection the client keeps open would hold teardown this long.
        _server.set_keep_alive_timeout(1);
        // A reply's head and body go out as two writes; without this the body
        // waits for the client's delayed acknowledgement (some 40 ms a reply).
        _server.set_tcp_nodelay(true);
        routes(_server);
        _port = _server.bind_to_any_port("127.0.0.1");
        if (_port <= 0) throw std::runtime_error("loopback server: no port");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // stop() before the accept loop runs would be lost and join() would hang.
        for (int i = 0; i < 5000 && !_server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        _server.stop();
        _thread.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string Url(const std::string& path = "") const { return "http://127.0.0.1:" + std::to_string(_port) + path; }

private:
    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
};

// Holds a handler until the test opens it (or a few seconds pass), so a reply
// can be made slow without making the test wait for it at teardown.
class Gate {
public:
    void Wait() {
        std::unique_lock lock(_m);
        _cv.wait_for(lock, std::chrono::seconds(5), [this] { return _open; });
    }
    void Open() {
        {
            std::lock_guard lock(_m);
            _open = true;
        }
        _cv.notify_all();
    }

private:
    std::mutex _m;
    std::condition_variable _cv;
    bool _open = false;
};

// An address where nothing listens: a port the system just handed out and
// took back.
inline std::string ClosedPortUrl(const std::string& path = "/") {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        if (fd >= 0) ::close(fd);
        throw std::runtime_error("no free port");
    }
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + path;
}

// Polls the way the game does, a frame at a time, until nothing is in flight;
// the cap only keeps a broken client from hanging the run.
inline void DriveUntilIdle(HttpClient& client, int maxFrames = 10000) {
    for (int i = 0; i < maxFrames && client.InFlight() > 0; ++i) {
        client.Poll(i * 0.001);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The same until `done` holds.
inline void DriveUntil(HttpClient& client, const std::function<bool()>& done, int maxFrames = 10000) {
    for (int i = 0; i < maxFrames && !done(); ++i) {
        client.Poll(i * 0.001);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace ew::test
