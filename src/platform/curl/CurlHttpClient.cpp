/*
 * Runs HTTP requests through one libcurl multi handle without blocking the caller. Send checks a
 * request, then either hands it to libcurl as a Transfer or puts it in the refused list; both ways
 * the outcome reaches the completion from Poll. Poll first collects everything that ended, turning
 * libcurl results into responses through Finish, and calls completions only after both containers
 * are up to date, so a completion can Send again without disturbing the loops.
 */
#include "platform/curl/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "platform/Trace.h"

namespace ew {
namespace {

// libcurl's process-wide start, once, before the first handle; a static so the
// first clients made on two threads at once still start it only once.
void StartCurlOnce() {
    static const CURLcode started = [] {
        const CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (rc == CURLE_OK) {
            const curl_version_info_data* v = curl_version_info(CURLVERSION_NOW);
            // Without an asynchronous resolver a name lookup would stall the frame.
            if (v && !(v->features & CURL_VERSION_ASYNCHDNS))
                EngineLog::Warning("HTTP: this libcurl resolves names synchronously; a slow lookup will stall frames");
        }
        return rc;
    }();
    // The result is kept in the static, so after a failed start later clients throw here too.
    if (started != CURLE_OK)
        throw std::runtime_error(std::string("cannot start libcurl: ") + curl_easy_strerror(started));
}

// A header that would end the request's head early or forge another line.
bool SafeHeader(const std::string& name, const std::string& value) {
    if (name.empty() || name.find(':') != std::string::npos) return false;
    // The bytes are compared as unsigned; as signed chars, those above 0x7F would be negative and
    // pass for control characters.
    if (std::any_of(name.begin(), name.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; })) return false;
    // The explicit length of 3 keeps the NUL in the searched set, where a plain C string would end
    // before it.
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

// Whole milliseconds for libcurl, where 0 would mean "wait forever".
long TimeoutMs(double seconds) {
    // Clamp lets a NaN through, and converting one to long is undefined, so the request's default
    // takes its place.
    if (std::isnan(seconds)) seconds = HttpRequest{}.timeoutSeconds;
    // The floor of 1 ms covers zero and negative timeouts, and the ceiling is one day, 86400000
    // ms, which fits a 32-bit long. Fractions round up: 0.0015 s is 1.5 ms and becomes 2.
    const double ms = std::clamp(seconds * 1000.0, 1.0, 24.0 * 3600.0 * 1000.0);
    return static_cast<long>(std::ceil(ms));
}

}  // namespace

// Everything one request needs until it ends. libcurl keeps raw pointers to the body, the header
// list, the error buffer and the Transfer itself, so it lives behind a unique_ptr and stays at one
// address while the map changes.
struct CurlHttpClient::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string requestBody;  // libcurl reads it in place while sending
    std::string replyBody;
    std::size_t maxReplyBytes = 0;
    bool replyTooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
    Completion done;

    ~Transfer() {
        // The handle goes before the header list it still points to.
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }

    // Called by libcurl for each piece of the reply as it arrives. A piece that would pass the
    // limit is dropped whole: with a limit of 10 and 8 bytes held, a piece of 3 ends the transfer.
    static size_t Write(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const size_t n = size * count;
        if (t->replyBody.size() + n > t->maxReplyBytes) {
            t->replyTooLarge = true;
            return 0;  // libcurl ends the transfer with a write error
        }
        t->replyBody.append(data, n);
        return n;
    }
};

CurlHttpClient::CurlHttpClient(std::size_t maxReplyBytes) : _maxReplyBytes(maxReplyBytes) {
    StartCurlOnce();
    _multi = curl_multi_init();
    if (!_multi) throw std::runtime_error("cannot start libcurl: no multi handle");
}

CurlHttpClient::~CurlHttpClient() {
    // Each handle leaves the multi handle before its Transfer frees it, and the multi handle is
    // cleaned up last, the order libcurl asks for.
    for (auto& [easy, t] : _transfers) curl_multi_remove_handle(_multi, static_cast<CURL*>(easy));
    _transfers.clear();
    curl_multi_cleanup(_multi);
}

// Refused requests count until Poll has taken them up for delivery.
int CurlHttpClient::InFlight() const { return static_cast<int>(_transfers.size() + _refused.size()); }

void CurlHttpClient::Refuse(Completion done, std::string error) { _refused.push_back({std::move(done), std::move(error)}); }

void CurlHttpClient::Send(HttpRequest request, Completion done) {
    if (!IsHttpAddress(request.url)) {
        Refuse(std::move(done), "refused: only http(s) addresses are requested");
        return;
    }
    for (const auto& [name, value] : request.headers) {
        if (!SafeHeader(name, value)) {
            Refuse(std::move(done), "refused: a request header holds a line break or a malformed name");
            return;
        }
    }

    auto t = std::make_unique<Transfer>();
    t->easy = curl_easy_init();
    if (!t->easy) {
        Refuse(std::move(done), "cannot start a transfer");
        return;
    }
    t->maxReplyBytes = _maxReplyBytes;
    t->done = std::move(done);
    // The body moves to its final home before libcurl is given its address below.
    t->requestBody = std::move(request.body);

    for (const auto& [name, value] : request.headers) {
        // "Name;" is libcurl's way of sending a header with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        // curl_slist_append copies the text, so the temporary line may go out of scope.
        t->headers = curl_slist_append(t->headers, line.c_str());
    }
    // No "Expect: 100-continue" pause before larger bodies.
    t->headers = curl_slist_append(t->headers, "Expect:");

    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(e, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    // A redirect therefore comes back as an ordinary reply with its own 3xx status.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for timeouts, which would be unsound in a program with
    // several threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, TimeoutMs(request.timeoutSeconds));
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "emberwing");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    if (request.method == HttpRequest::Method::Post) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // The size first, so every byte goes out, a NUL included.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->requestBody.size()));
        // Unlike the other strings set here, this one is not copied by libcurl; it points into the
        // Transfer.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->requestBody.data());
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }

    const CURLMcode rc = curl_multi_add_handle(_multi, e);
    if (rc != CURLM_OK) {
        // The completion is moved out first, because the Transfer is destroyed on return.
        Refuse(std::move(t->done), std::string("cannot start a transfer: ") + curl_multi_strerror(rc));
        return;
    }
    _transfers.emplace(e, std::move(t));
}

// Reads the status from the easy handle, so it has to run while the Transfer is alive. It moves
// the reply body out, so it can serve a Transfer just once.
HttpResponse CurlHttpClient::Finish(Transfer& t, int curlResult) const {
    HttpResponse r;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    const auto result = static_cast<CURLcode>(curlResult);
    if (result != CURLE_OK) {
        r.outcome = HttpResponse::Outcome::ConnectionError;
        r.status = status;
        // Tested first because libcurl itself would report just a failed write.
        if (t.replyTooLarge)
            r.error = "reply larger than " + std::to_string(t.maxReplyBytes) + " bytes";
        else
            r.error = t.errorText[0] ? std::string(t.errorText) : std::string(curl_easy_strerror(result));
        return r;
    }
    r.status = status;
    r.body = std::move(t.replyBody);
    // Below 400 counts as success, so a 302 does too and the caller must look at the status if it
    // matters.
    if (status >= 400) {
        r.outcome = HttpResponse::Outcome::HttpError;
        r.error = "HTTP " + std::to_string(status);
    } else {
        r.outcome = HttpResponse::Outcome::Success;
    }
    return r;
}

void CurlHttpClient::Poll(double) {
    // What is due now; whatever a completion sends waits for a later poll.
    std::vector<std::pair<Completion, HttpResponse>> due;
    for (auto& refused : _refused) {
        HttpResponse r;
        r.outcome = HttpResponse::Outcome::ConnectionError;
        r.error = std::move(refused.error);
        due.emplace_back(std::move(refused.done), std::move(r));
    }
    // Emptied before any completion runs, so a refusal caused by one lands in a fresh list for the
    // next poll.
    _refused.clear();

    if (!_transfers.empty()) {
        int running = 0;
        const CURLMcode rc = curl_multi_perform(_multi, &running);
        if (rc != CURLM_OK) EngineLog::Error("HTTP: transfers could not move on: {}", curl_multi_strerror(rc));
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(_multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            const CURLcode result = msg->data.result;  // msg is gone once the handle is removed
            auto it = _transfers.find(easy);
            if (it == _transfers.end()) continue;
            curl_multi_remove_handle(_multi, easy);
            // Ownership moves out of the map before the entry is erased; the handle and its
            // buffers are freed at the end of this pass, once Finish has taken what it needs.
            std::unique_ptr<Transfer> t = std::move(it->second);
            _transfers.erase(it);
            HttpResponse r = Finish(*t, result);
            due.emplace_back(std::move(t->done), std::move(r));
        }
    }

    std::exception_ptr first;
    for (auto& [done, response] : due) {
        // A request may be sent without a completion; its response is dropped here.
        if (!done) continue;
        try {
            done(response);
        } catch (const std::exception& e) {
            EngineLog::Error("HTTP: a request's completion threw: {}", e.what());
            if (!first) first = std::current_exception();
        } catch (...) {
            EngineLog::Error("HTTP: a request's completion threw");
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

}  // namespace ew
