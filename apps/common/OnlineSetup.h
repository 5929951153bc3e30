#pragma once
// Where both apps find their server and how they go online: --server URL,
// else EMBERWING_SERVER, else the setting store's "serverAddress"; with none
// the game stays offline by design.
#include <CLI/CLI.hpp>

#include <string>

namespace ew {

class Game;

struct OnlineOptions {
    std::string server;       // as given on the command line
    std::string accountCode;  // --account CODE: sign in to an existing account
    bool offline = false;     // --offline: play offline and forget a saved address
};

class OnlineSetup {
public:
    static constexpr const char* kServerAddressKey = "serverAddress";
    static constexpr const char* kServerEnv = "EMBERWING_SERVER";

    // --server URL, --account CODE and --offline.
    static void AddOptions(CLI::App& app, OnlineOptions& options);
    // The server address in force for this game (its preference store must be
    // in place); empty when offline. An address that is not http(s) is
    // reported on stderr and ignored. With `remember`, an address from the
    // command line is kept in the store for the next start, and --offline
    // forgets the kept one.
    static std::string ResolveServer(Game& game, const OnlineOptions& options, bool remember = false);
    // Installs the network and the game-services account for `serverUrl`, or
    // leaves the game offline when it is empty. Call before the game is built.
    static void Install(Game& game, const std::string& serverUrl, const OnlineOptions& options);
    // The player's name on a new account: the system user's.
    static std::string DefaultAlias();
};

}  // namespace ew
