/*
 * Decides which server a game uses and connects the game to it. AddOptions fills an OnlineOptions
 * during the parse, ResolveServer turns it into one normalised address or an empty string, and
 * Install acts on that address. ResolveServer reads and may write the game's preferences, while
 * Install replaces the game's network and service objects.
 */
#include "OnlineSetup.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "online/OnlineConfig.h"
#include "platform/Game.h"
#include "platform/curl/CurlHttpClient.h"
#include "platform/gameservices/ServerGameServices.h"

namespace ew {

void OnlineSetup::AddOptions(CLI::App& app, OnlineOptions& options) {
    app.add_option("--server", options.server,
                   "play online against the game server at URL (else $EMBERWING_SERVER, else the saved address)")
        ->type_name("URL")
        ->check([](const std::string& text) {
            // CLI11 takes a non-empty string from a check as the error and an empty one as a pass.
            return OnlineConfig::Normalise(text).empty() ? std::string("an http:// or https:// address") : std::string();
        });
    app.add_option("--account", options.accountCode,
                   "sign in to an existing account with the sign-in code its settings show")
        ->type_name("CODE");
    app.add_flag("--offline", options.offline, "play offline, whatever server the environment or the saved address names")
        ->excludes("--server");
}

std::string OnlineSetup::ResolveServer(Game& game, const OnlineOptions& options, bool remember) {
    if (options.offline) {
        if (remember && game.prefs().GetString(kServerAddressKey)) {
            // The address is forgotten by storing an empty text, which the lookup at the end
            // treats as no address. A store without the key is not written.
            game.prefs().SetString(kServerAddressKey, "");
            game.prefs().Save();
        }
        return {};
    }
    auto pick = [](const std::string& text, const char* from) {
        const std::string url = OnlineConfig::Normalise(text);
        if (url.empty()) std::fprintf(stderr, "ignoring the server address %s: not an http(s) address\n", from);
        return url;
    };
    if (!options.server.empty()) {
        const std::string url = pick(options.server, "of --server");
        // Comparing first avoids a needless save when the address is already the stored one.
        if (remember && !url.empty() && game.prefs().GetString(kServerAddressKey, "") != url) {
            game.prefs().SetString(kServerAddressKey, url);
            game.prefs().Save();
        }
        return url;
    }
    // An empty variable counts as unset. A malformed one ends the search with no address, without
    // falling back to the stored one.
    if (const char* env = std::getenv(kServerEnv); env && *env) return pick(env, "of $EMBERWING_SERVER");
    if (auto stored = game.prefs().GetString(kServerAddressKey); stored && !stored->empty())
        return pick(*stored, "in the setting store");
    return {};
}

void OnlineSetup::Install(Game& game, const std::string& serverUrl, const OnlineOptions& options) {
    // Set even when empty, so the configuration also says that the game is offline.
    game.Singleton<OnlineConfig>().serverUrl = serverUrl;
    if (serverUrl.empty()) return;
    // The HTTP client goes in first because the services built next are given game.http().
    game.SetHttp(std::make_unique<CurlHttpClient>());
    game.SetGameServices(
        std::make_unique<ServerGameServices>(game.http(), game.prefs(), serverUrl, DefaultAlias(), options.accountCode));
}

std::string OnlineSetup::DefaultAlias() {
    std::string name;
    // The user may have no password entry, hence the null test; USER and then a fixed name stand
    // in.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name) name = pw->pw_name;
    if (name.empty())
        if (const char* user = std::getenv("USER")) name = user;
    if (name.empty()) name = "Player";
    // The server takes at most 24 characters; a system name is plain ASCII.
    if (name.size() > 24) name.resize(24);
    return name;
}

}  // namespace ew
