#pragma once
// HTTP for the online services. Requests never block a frame: Send returns at
// once and the completion runs later, inside Poll, on the game thread. The
// game polls its client once per frame with the real-time clock.
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Routine.h"

namespace ew {

struct HttpRequest {
    enum class Method { Get, Post };
    Method method = Method::Get;
    std::string url;
    std::string body;  // sent as raw UTF-8 bytes
    std::vector<std::pair<std::string, std::string>> headers;
    double timeoutSeconds = 15;
};

struct HttpResponse {
    // A connection error covers every transfer that got no complete reply:
    // refused, unreachable, timed out, cut short, or an address that is not http(s).
    enum class Outcome { ConnectionError, HttpError, Success };
    Outcome outcome = Outcome::ConnectionError;
    long status = 0;  // 0 without a reply
    std::string body;
    std::string error;  // empty on success; the transport's or the status line's words otherwise

    bool Succeeded() const { return outcome == Outcome::Success; }
};

class HttpClient {
public:
    using Completion = std::function<void(const HttpResponse&)>;

    virtual ~HttpClient() = default;
    // Starts a request. The completion runs exactly once, inside a later Poll,
    // never inside Send; a client destroyed first drops it unrun.
    virtual void Send(HttpRequest request, Completion done) = 0;
    // Moves transfers on without waiting and runs the completions of those that
    // finished. `nowRealSeconds` is the game's unscaled clock.
    virtual void Poll(double nowRealSeconds) = 0;
    virtual int InFlight() const = 0;
};

// No server configured: every request fails as a connection error on the next
// poll, so the online code runs its offline paths without touching a network.
class OfflineHttpClient : public HttpClient {
public:
    void Send(HttpRequest request, Completion done) override;
    void Poll(double nowRealSeconds) override;
    int InFlight() const override { return static_cast<int>(_pending.size()); }

private:
    std::vector<Completion> _pending;
};

// For runs that play faster than real time (the simulator, screenshots):
// while an answer is awaited, frames keep to the wall clock, so the game's
// own time-outs and the transport's agree and a reply costs the game no more
// seconds than it takes.
class NetworkPacer {
public:
    // Call before each frame of `frameSeconds`; sleeps only while a request is in flight.
    void BeforeFrame(const HttpClient& http, double frameSeconds);

private:
    std::chrono::steady_clock::time_point _from{};
    bool _pacing = false;
};

// Sends `request` and goes on once its answer has come into `out`, which
// must outlive the wait (a local of the awaiting routine). Every request is
// answered, at the latest by its time-out.
Routine AwaitReply(HttpClient& http, HttpRequest request, HttpResponse& out);

// Whether an address may be requested at all: http:// or https:// with a host.
bool IsHttpAddress(const std::string& url);

}  // namespace ew
