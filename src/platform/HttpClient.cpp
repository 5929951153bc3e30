#include "platform/HttpClient.h"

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

bool IsHttpAddress(const std::string& url) { return IsWebAddress(url); }

}  // namespace ew
