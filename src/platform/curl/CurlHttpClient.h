#pragma once
// The real HTTP client: one libcurl multi handle, moved on once per frame.
// It owns no thread and never waits: Send only queues a transfer, Poll does
// one non-blocking step of every transfer and then runs the completions of
// those that ended, on the caller's (the game's) thread.
//
// Only http and https are spoken, and redirects are not followed, so a reply
// can never lead the game to another scheme or another host. A completion may
// Send again, from inside Poll. It must not destroy the client.
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/HttpClient.h"

namespace ew {

class CurlHttpClient final : public HttpClient {
public:
    // Replies above `maxReplyBytes` are cut off and fail as connection errors,
    // so a misbehaving server cannot fill the game's memory.
    static constexpr std::size_t kDefaultMaxReplyBytes = std::size_t{64} << 20;

    // Throws std::runtime_error when libcurl cannot be started.
    explicit CurlHttpClient(std::size_t maxReplyBytes = kDefaultMaxReplyBytes);
    // Aborts every transfer; their completions never run.
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    // An address that is not http(s), or a header that would break the
    // request's head (a line break, an empty or ':'-bearing name), is not sent:
    // the request fails as a connection error on the next Poll.
    void Send(HttpRequest request, Completion done) override;
    // Every completion that is due runs, even when one of them throws; the
    // first exception is rethrown once they all have, the client intact.
    void Poll(double nowRealSeconds) override;
    int InFlight() const override;

private:
    struct Transfer;
    struct Refused {
        Completion done;
        std::string error;
    };

    void Refuse(Completion done, std::string error);
    HttpResponse Finish(Transfer& t, int curlResult) const;

    void* _multi = nullptr;  // CURLM*, kept out of this header
    std::size_t _maxReplyBytes;
    std::unordered_map<void*, std::unique_ptr<Transfer>> _transfers;  // by easy handle
    std::vector<Refused> _refused;
};

}  // namespace ew
