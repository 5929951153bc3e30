/*
 * Runs the HTTP client against a server on the same machine and checks how replies, failures and
 * completions come back. Send only queues a request; its completion runs later, from Poll, on the
 * thread that drives the client. The fixture owns the server, a client and a gate that holds back
 * one slow reply, which lets tests fix the order of events without relying on sleeps. Handlers run
 * on the server's threads, so what they record is shared under a mutex.
 */
#include "platform/curl/CurlHttpClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/curl/LoopbackServer.h"

namespace ew {
namespace {

using Outcome = HttpResponse::Outcome;
using test::DriveUntil;
using test::DriveUntilIdle;

// The initializers are positional: method, address, body, headers, then a time-out of 15 seconds.
HttpRequest GetOf(std::string url) { return HttpRequest{HttpRequest::Method::Get, std::move(url), "", {}, 15}; }
HttpRequest PostOf(std::string url, std::string body) {
    return HttpRequest{HttpRequest::Method::Post, std::move(url), std::move(body), {}, 15};
}

// Each test gets a fresh server and client. The handlers capture this, so they may only touch
// members that outlive the server.
class CurlHttpClientTest : public ::testing::Test {
protected:
    CurlHttpClientTest()
        : server([this](httplib::Server& s) {
              s.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
                  res.set_content("안녕, dragons", "text/plain; charset=utf-8");
              });
              s.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
                  {
                      // The inner block releases the lock before the reply is filled in; the test
                      // thread reads these same strings.
                      std::lock_guard lock(seenMutex);
                      seenBody = req.body;
                      seenContentType = req.get_header_value("Content-Type");
                      seenAuthorization = req.get_header_value("Authorization");
                  }
                  res.set_content(req.body, "application/octet-stream");
              });
              s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
                  // Holds this handler's thread until the gate opens, so a test decides when, or
                  // whether, the reply is sent.
                  slowGate.Wait();
                  res.set_content("late", "text/plain");
              });
              s.Get("/fail", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
              s.Get("/garbage", [](const httplib::Request&, httplib::Response& res) {
                  res.set_content("{\"unclosed\": [1, 2", "application/json");
              });
              s.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
                  res.set_redirect("ftp://127.0.0.1/elsewhere");
              });
          }) {}

    ~CurlHttpClientTest() override {
        // A test may end with a handler still waiting at the gate. Opening it first lets that
        // handler return, so stopping the server does not wait on it.
        slowGate.Open();
        client.reset();  // closes kept-alive connections before the server stops
    }

    // Turns the callback interface into a plain call by driving the client until it is idle. The
    // completion writes to a local through a reference, so it has to run before this returns.
    HttpResponse Request(HttpRequest request) {
        // Empty until the completion runs, which tells a completion that never came from one that
        // delivered a default response.
        std::optional<HttpResponse> got;
        client->Send(std::move(request), [&](const HttpResponse& r) { got = r; });
        DriveUntilIdle(*client);
        EXPECT_TRUE(got.has_value()) << "the completion never ran";
        return got.value_or(HttpResponse{});
    }
    HttpResponse Get(const std::string& url, double timeoutSeconds = 15) {
        HttpRequest r;
        r.url = url;
        r.timeoutSeconds = timeoutSeconds;
        return Request(std::move(r));
    }

    // Members are destroyed in reverse order, so the mutex, strings and gate declared before the
    // server are still there while its handlers finish. Moving them below it would break that.
    std::mutex seenMutex;
    std::string seenBody, seenContentType, seenAuthorization;
    test::Gate slowGate;
    test::LoopbackServer server;
    std::unique_ptr<CurlHttpClient> client = std::make_unique<CurlHttpClient>();
};

TEST_F(CurlHttpClientTest, RepliesAreSortedByTheirStatus) {
    struct Case {
        const char* path;
        Outcome outcome;
        long status;
        std::string body;
        std::string error;
    };
    // Any reply with a status counts as an answer: 200 and 302 are successes, 404 and 500 are HTTP
    // errors whose text is built from the number. No handler is registered for /nowhere, so the
    // server itself replies 404.
    const std::vector<Case> cases = {
        {"/hello", Outcome::Success, 200, "안녕, dragons", ""},
        {"/fail", Outcome::HttpError, 500, "", "HTTP 500"},
        {"/nowhere", Outcome::HttpError, 404, "", "HTTP 404"},
        // Reading the body is the caller's business: bytes that are not JSON still arrived.
        {"/garbage", Outcome::Success, 200, "{\"unclosed\": [1, 2", ""},
        // A redirect is never followed, least of all to another scheme.
        {"/moved", Outcome::Success, 302, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const HttpResponse r = Get(server.Url(c.path));
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, c.body);
        EXPECT_EQ(r.error, c.error);
    }
}

TEST_F(CurlHttpClientTest, PostSendsEveryBodyByteAndTheHeaders) {
    // The NUL is appended as a single char because a literal would be cut short there when
    // converted to a string. The closing 0xff byte is not valid UTF-8, so the body only survives
    // if it is sent by length and left undecoded.
    const std::string body = std::string("{\"alias\":\"용사 \\\"불꽃\\\"\"}") + '\0' + "after the NUL\xff";
    HttpRequest r;
    r.method = HttpRequest::Method::Post;
    r.url = server.Url("/echo");
    r.body = body;
    r.headers = {{"Content-Type", "application/json; charset=utf-8"}, {"Authorization", "Bearer 0123abcd"}};
    const HttpResponse got = Request(r);

    EXPECT_EQ(got.outcome, Outcome::Success);
    EXPECT_EQ(got.body, body);
    // The handler wrote these on a server thread, so reading them takes the same lock.
    std::lock_guard lock(seenMutex);
    EXPECT_EQ(seenBody, body);
    EXPECT_EQ(seenContentType, "application/json; charset=utf-8");
    EXPECT_EQ(seenAuthorization, "Bearer 0123abcd");
}

TEST_F(CurlHttpClientTest, RequestsThatGetNoReplyAreConnectionErrors) {
    struct Case {
        const char* name;
        std::string url;
        std::vector<std::pair<std::string, std::string>> headers;
    };
    // The header cases point at a path that normally answers 200, so only the malformed header can
    // make them fail. Every case must give status 0, an empty body and some error text.
    const std::vector<Case> cases = {
        {"nothing listens", test::ClosedPortUrl("/hello"), {}},
        {"another scheme", "file:///etc/passwd", {}},
        {"no host", "http:///hello", {}},
        {"a header that forges another line", server.Url("/hello"), {{"X-Alias", "a\r\nAuthorization: Bearer x"}}},
        {"a header name with a colon", server.Url("/hello"), {{"X-A: b", "c"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequest r;
        r.url = c.url;
        r.headers = c.headers;
        const HttpResponse got = Request(r);
        EXPECT_EQ(got.outcome, Outcome::ConnectionError);
        EXPECT_EQ(got.status, 0);
        EXPECT_TRUE(got.body.empty());
        EXPECT_FALSE(got.error.empty());
    }
}

// A caller can rely on its completion not running before Send returns, even for an address refused
// outright. Until a poll delivers the failure, the request still counts as in flight.
TEST_F(CurlHttpClientTest, ARefusedAddressFailsOnTheNextPollNotInsideSend) {
    bool ran = false;
    client->Send(GetOf("ftp://127.0.0.1/x"),
                 [&](const HttpResponse& r) {
                     ran = true;
                     EXPECT_EQ(r.outcome, Outcome::ConnectionError);
                 });
    EXPECT_FALSE(ran);
    EXPECT_EQ(client->InFlight(), 1);
    client->Poll(0);
    EXPECT_TRUE(ran);
    EXPECT_EQ(client->InFlight(), 0);
}

// The gate stays shut for the whole test, so the one-second limit is the only way this request can
// end.
TEST_F(CurlHttpClientTest, ASlowReplyPastTheTimeOutIsAConnectionError) {
    const HttpResponse r = Get(server.Url("/slow"), 1.0);
    EXPECT_EQ(r.outcome, Outcome::ConnectionError);
    EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
}

TEST_F(CurlHttpClientTest, PollMovesOnWithoutWaitingForASlowReply) {
    std::optional<HttpResponse> got;
    client->Send(GetOf(server.Url("/slow")),
                 [&](const HttpResponse& r) { got = r; });
    // The server holds the reply, so a poll that waited would never return.
    for (int i = 0; i < 20; ++i) client->Poll(0);
    EXPECT_FALSE(got.has_value());
    EXPECT_EQ(client->InFlight(), 1);

    slowGate.Open();
    DriveUntilIdle(*client);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->outcome, Outcome::Success);
    EXPECT_EQ(got->body, "late");
}

// Four requests overlap: one held at the gate and three echoes. The echoes may finish in any
// order, so each completion carries its own expected body, and only the slow reply's place at the
// end is checked.
TEST_F(CurlHttpClientTest, RequestsInFlightTogetherEachGetTheirOwnReply) {
    std::vector<std::string> order;
    client->Send(GetOf(server.Url("/slow")),
                 [&](const HttpResponse& r) { order.push_back(r.body); });
    for (const char* body : {"one", "two", "three"})
        client->Send(PostOf(server.Url("/echo"), body),
                     [&order, expected = std::string(body)](const HttpResponse& r) {
                         EXPECT_EQ(r.body, expected);
                         order.push_back(r.body);
                     });
    EXPECT_EQ(client->InFlight(), 4);

    // Waiting for idle here would not work, since the slow request cannot finish before the gate
    // opens.
    DriveUntil(*client, [&] { return order.size() == 3; });
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(client->InFlight(), 1);  // the slow one, still held by the server
    slowGate.Open();
    DriveUntilIdle(*client);
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order.back(), "late");
}

// The second request is sent from inside the first one's completion, while Poll is still running.
// The client must take it on then and count it as in flight, or the drive would stop with only one
// body collected.
TEST_F(CurlHttpClientTest, ACompletionMaySendAgain) {
    std::vector<std::string> bodies;
    client->Send(GetOf(server.Url("/hello")),
                 [&](const HttpResponse& first) {
                     bodies.push_back(first.body);
                     client->Send(PostOf(server.Url("/echo"), "again"),
                                  [&](const HttpResponse& second) { bodies.push_back(second.body); });
                 });
    DriveUntilIdle(*client);
    EXPECT_EQ(bodies, (std::vector<std::string>{"안녕, dragons", "again"}));
}

// One poll has to run both completions although one throws, and the exception still reaches the
// caller of Poll. Nothing stays in flight afterwards, and the same client can fetch again.
TEST_F(CurlHttpClientTest, ACompletionThatThrowsLeavesTheOthersAndTheClientWorking) {
    int ran = 0;
    // Both refused, so both are due on the same poll.
    client->Send(GetOf("gopher://x/"),
                 [&](const HttpResponse&) {
                     ++ran;
                     throw std::runtime_error("a broken completion");
                 });
    client->Send(GetOf("gopher://y/"), [&](const HttpResponse&) { ++ran; });
    EXPECT_THROW(client->Poll(0), std::runtime_error);
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(client->InFlight(), 0);

    EXPECT_EQ(Get(server.Url("/hello")).outcome, Outcome::Success);
}

// Covers both waiting states: a transfer already under way and a refusal that is due but not yet
// delivered. Neither completion may run during destruction, when the objects it captured could
// already be gone.
TEST_F(CurlHttpClientTest, DestroyingTheClientDropsCompletionsUnrun) {
    bool ran = false;
    client->Send(GetOf(server.Url("/slow")), [&](const HttpResponse&) { ran = true; });
    for (int i = 0; i < 5; ++i) client->Poll(0);  // under way, held by the server
    client->Send(GetOf("ftp://x/"), [&](const HttpResponse&) { ran = true; });  // due on the next poll
    client.reset();
    EXPECT_FALSE(ran);
}

// Uses its own server and client because the cap is set in the client's constructor. The reply is
// 8192 bytes against a cap of 1024.
TEST(CurlHttpClient, AReplyAboveTheCapIsCutOff) {
    test::LoopbackServer server([](httplib::Server& s) {
        s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(8192, 'x'), "text/plain");
        });
    });
    std::optional<HttpResponse> got;
    {
        // The inner scope destroys the client, and with it any kept-alive connection, before the
        // server stops.
        CurlHttpClient client(1024);
        client.Send(GetOf(server.Url("/big")),
                    [&](const HttpResponse& r) { got = r; });
        DriveUntilIdle(client);
    }
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->outcome, HttpResponse::Outcome::ConnectionError);
    // An oversized reply is reported as a failure with no body, so a caller never mistakes the
    // first 1024 bytes for the whole. The error text names the cap.
    EXPECT_TRUE(got->body.empty());
    EXPECT_NE(got->error.find("1024"), std::string::npos) << got->error;
}

}  // namespace
}  // namespace ew
