/*
 * Both doubles let a test choose an outcome beforehand and decide when it is delivered. The HTTP
 * client asks route for a reply as soon as a request is sent, then holds it until a Poll reaches
 * its due time, so completions run from Poll and not from Send. The account double answers a
 * sign-in within the call or parks the callback until AnswerNow, and its identity getters return
 * empty text while signed out.
 */
#pragma once
// Stand-ins for the network and the game-services account: scripted replies
// on the game's own real-time clock, so time-outs and retries take no wall time.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/GameServices.h"
#include "platform/HttpClient.h"

namespace ew::testing {

class FakeHttpClient : public HttpClient {
public:
    struct Reply {
        HttpResponse response;
        // Zero still means the next Poll, not an answer inside Send.
        double delaySeconds = 0;
        bool never = false;  // no answer: the request times out
    };
    static Reply Ok(std::string body, long status = 200) {
        Reply r;
        r.response.outcome = HttpResponse::Outcome::Success;
        r.response.status = status;
        r.response.body = std::move(body);
        return r;
    }
    static Reply Status(long status, std::string body = "") {
        Reply r;
        r.response.outcome = HttpResponse::Outcome::HttpError;
        r.response.status = status;
        r.response.body = std::move(body);
        r.response.error = "HTTP " + std::to_string(status);
        return r;
    }
    static Reply Down() {
        Reply r;
        r.response.error = "Couldn't connect to server";
        return r;
    }
    static Reply Silent() {
        Reply r;
        r.never = true;
        return r;
    }

    struct Sent {
        HttpRequest request;
        double at = 0;
    };

    // Default: nobody listens.
    std::function<Reply(const HttpRequest&)> route = [](const HttpRequest&) { return Down(); };
    std::vector<Sent> sent;

    void Send(HttpRequest request, Completion done) override {
        Reply reply = route(request);
        Pending p;
        // Counted from the last Poll, or from 0 before the first one. A silent request sent at 10
        // with a 5 second limit is completed by the first Poll at 15 or later.
        p.due = reply.never ? _now + request.timeoutSeconds : _now + reply.delaySeconds;
        if (reply.never) {
            reply.response = HttpResponse{};
            reply.response.error = "Operation timed out";
        }
        p.response = reply.response;
        p.done = std::move(done);
        // The request is moved away here, so route and the time-out must have read it before this
        // line.
        sent.push_back({std::move(request), _now});
        _pending.push_back(std::move(p));
    }
    void Poll(double now) override {
        _now = now;
        // Due replies are taken out of the queue before any completion runs. A completion may call
        // Send, which grows _pending and would invalidate the iterator; a request sent that way
        // waits for the next Poll.
        std::vector<Pending> due;
        for (auto it = _pending.begin(); it != _pending.end();) {
            if (it->due <= now) {
                due.push_back(std::move(*it));
                it = _pending.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& p : due) p.done(p.response);
    }
    int InFlight() const override { return static_cast<int>(_pending.size()); }

    std::vector<std::string> Urls() const {
        std::vector<std::string> out;
        for (const auto& s : sent) out.push_back(s.request.url);
        return out;
    }

private:
    struct Pending {
        double due = 0;
        HttpResponse response;
        Completion done;
    };
    std::vector<Pending> _pending;
    double _now = 0;
};

class FakeGameServices : public GameServices {
public:
    // Never and Later behave alike in Authenticate: both park the callback, and the difference is
    // whether the test calls AnswerNow.
    enum class Answer { SuccessAtOnce, FailureAtOnce, Never, Later };
    Answer answer = Answer::SuccessAtOnce;
    bool throwOnActivate = false;
    bool authenticated = false;
    std::string id = "acct-1", name = "용사", authorization = "Bearer s3cret";
    AuthCallback pending;

    void Activate(bool) override {
        if (throwOnActivate) throw std::runtime_error("no game-services client on this machine");
    }
    void Authenticate(AuthCallback done) override {
        switch (answer) {
            case Answer::SuccessAtOnce: authenticated = true; done(true); break;
            case Answer::FailureAtOnce: done(false); break;
            default: pending = std::move(done); break;
        }
    }
    // Answers a sign-in that is still waiting.
    void AnswerNow(bool success) {
        // Set before the callback runs, so code reacting to the answer already sees the new state.
        authenticated = success;
        // Moved out before the call, so the callback may start another sign-in and park a new one.
        // With nothing parked, just the flag changes.
        if (auto done = std::move(pending)) done(success);
    }
    bool IsAuthenticated() const override { return authenticated; }
    std::string UserId() const override { return authenticated ? id : ""; }
    std::string UserName() const override { return authenticated ? name : ""; }
    std::string GatewayAuthorization() const override { return authenticated ? authorization : ""; }
};

}  // namespace ew::testing
