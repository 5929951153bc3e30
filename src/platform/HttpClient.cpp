#include "platform/HttpClient.h"

#include <memory>
#include <optional>
#include <thread>

#include "platform/Browser.h"

namespace ew {

void OfflineHttpClient::Send(HttpRequest, Completion done) { _pending.push_back(std::move(done)); }

void OfflineHttpClient::Poll(double) {
    // A completion may send again; that one waits for the next poll.
    std::vector<Completion> ready;
    ready.swap(_pending);
    HttpResponse r;
    r.outcome = HttpResponse::Outcome::ConnectionError;
    r.error = "offline: no server configured";
    for (auto& done : ready)
        if (done) done(r);
}

void NetworkPacer::BeforeFrame(const HttpClient& http, double frameSeconds) {
    using Clock = std::chrono::steady_clock;
    if (http.InFlight() == 0) {
        _pacing = false;
        return;
    }
    if (!_pacing) {
        _pacing = true;
        _from = Clock::now();
        return;
    }
    _from += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameSeconds));
    std::this_thread::sleep_until(_from);
}

Routine AwaitReply(HttpClient& http, HttpRequest request, HttpResponse& out) {
    auto answer = std::make_shared<std::optional<HttpResponse>>();
    http.Send(std::move(request), [answer](const HttpResponse& r) { *answer = r; });
    // Only a plain pointer goes into the awaited condition: this compiler
    // destroys an awaited temporary's captures twice, which would drop the
    // shared answer early.
    const auto* slot = answer.get();
    co_await WaitUntil([slot] { return slot->has_value(); });
    out = std::move(**answer);
}

bool IsHttpAddress(const std::string& url) { return IsWebAddress(url); }

}  // namespace ew
