/*
 * Wraps one HTTP client so that a test can talk to the server in single calls. The gateway calls
 * and Register all go through Post, which adds a bearer header when it is given a secret. The
 * client keeps no login: Register hands back a Player, and the caller passes its secret to later
 * requests.
 */
#pragma once
// A player's side of the conversation with the test server: its account and
// the gateway requests as the game writes them.
#include <httplib.h>

#include <string>

#include <nlohmann/json.hpp>

namespace ew::test {

struct Player {
    std::string id, secret, alias, code;
};

class ServerClient {
public:
    explicit ServerClient(const std::string& url) : _http(url) { _http.set_read_timeout(20, 0); }

    // An empty secret sends no Authorization header at all, which is how an anonymous request is
    // made.
    httplib::Result Post(const std::string& path, const std::string& body, const std::string& secret = "") {
        httplib::Headers headers;
        if (!secret.empty()) headers.emplace("Authorization", "Bearer " + secret);
        return _http.Post(path, headers, body, "application/json");
    }
    httplib::Result Get(const std::string& path, const std::string& secret = "") {
        httplib::Headers headers;
        if (!secret.empty()) headers.emplace("Authorization", "Bearer " + secret);
        return _http.Get(path, headers);
    }

    httplib::Result Gateway(const std::string& body, const std::string& secret = "") {
        return Post("/api/gateway", body, secret);
    }
    httplib::Result Gateway2(const std::string& body, const std::string& secret = "") {
        return Post("/api/gateway2", body, secret);
    }

    // A failed request or a status other than 200 gives a Player with empty fields, so callers
    // check one, such as secret, before going on.
    Player Register(const std::string& alias) {
        auto res = Post("/api/account/register", nlohmann::json{{"alias", alias}}.dump());
        if (!res || res->status != 200) return {};
        const auto j = nlohmann::json::parse(res->body);
        return {j["id"], j["secret"], j["alias"], j["code"]};
    }

    // The resume text of opcode 1 with every level at `level` and the body
    // at `grwB`.
    static std::string ResumeBody(const Player& p, int grwB, int level = 1) {
        // The text is joined by hand because nlohmann::json would sort the keys.
        const std::string l = std::to_string(level);
        return "{\"opCode\":1,\"_id\":\"" + p.id + "\",\"_alias\":\"" + p.alias + "\",\"aSpd\":" + l +
               ",\"anger\":" + l + ",\"bDur\":" + l + ",\"bPool\":" + l + ",\"cDmg\":" + l +
               ",\"grwB\":" + std::to_string(grwB) + ",\"hp\":" + l + ",\"pen\":" + l + ",\"petSkinID\":0,\"resi\":" +
               l + ",\"skinID\":9}";
    }

private:
    httplib::Client _http;
};

}  // namespace ew::test
