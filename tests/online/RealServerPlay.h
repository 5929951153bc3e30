#pragma once
// Headless games that talk to a real server over the real HTTP client.
#include <memory>
#include <string>

#include "game/HeadlessSession.h"
#include "online/OnlineConfig.h"
#include "platform/Game.h"
#include "platform/curl/CurlHttpClient.h"
#include "platform/gameservices/ServerGameServices.h"

namespace ew::test {

// What a game started with `--server url [--account accountCode]` installs.
inline void InstallRealServer(HeadlessSession::Options& o, std::string url, std::string accountCode) {
    o.installOnline = [url = std::move(url), accountCode = std::move(accountCode)](Game& g) {
        g.Singleton<OnlineConfig>().serverUrl = url;
        g.SetHttp(std::make_unique<CurlHttpClient>());
        g.SetGameServices(std::make_unique<ServerGameServices>(g.http(), g.prefs(), url, "시험용사", accountCode));
    };
}

// Plays until `done` holds, at most `seconds` of play.
template <typename Pred>
bool PlayUntil(HeadlessSession& s, Pred done, double seconds = 60) {
    for (int i = 0; i < seconds * 40 && !done(); ++i) s.StepFrame();
    return done();
}

}  // namespace ew::test
