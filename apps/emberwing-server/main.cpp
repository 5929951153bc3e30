// emberwing-server: the game's own server, and the operator's commands on
// its store.
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "CommandLine.h"
#include "Crypto.h"
#include "GameServer.h"
#include "Store.h"

namespace {

constexpr const char* kProgram = "emberwing-server";

struct StoreArgs {
    std::string db = "emberwing-server.db";
    std::string postgres;
};

void AddStoreOptions(CLI::App& cmd, StoreArgs& args) {
    // Each command gets its own pair of options, but they all write to the same StoreArgs, which
    // works because one run parses at most one command. Giving both options is refused at parse
    // time.
    auto* db = cmd.add_option("--db", args.db, "SQLite file of the store (created when missing)")
                   ->capture_default_str();
    auto* pg = cmd.add_option("--postgres", args.postgres, "a PostgreSQL connection string instead of --db");
    db->excludes(pg);
}

// Opening SQLite creates a missing file, so commands that need an existing save ask for
// `mustExist`: a mistyped --db is then reported as such instead of being answered from a new,
// empty store. The check does not apply to PostgreSQL, which wins whenever its string is set.
std::unique_ptr<ew::server::Store> OpenStore(const StoreArgs& args, bool mustExist) {
    if (!args.postgres.empty()) return ew::server::OpenPostgresStore(args.postgres);
    if (mustExist && !std::filesystem::exists(args.db)) throw ew::server::StoreError("no store at " + args.db);
    return ew::server::OpenSqliteStore(args.db);
}

// The connection string is left out because it may hold a password and this text goes to standard
// error.
std::string StoreName(const StoreArgs& args) {
    return args.postgres.empty() ? "SQLite " + args.db : std::string("PostgreSQL");
}

int Serve(const StoreArgs& storeArgs, ew::server::ServerOptions options) {
    // SIGINT and SIGTERM are taken by the main thread alone, so the serving
    // threads (started after this) never see them and the server stops
    // between requests.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // sigwait below works on blocked signals; one that arrives during start-up stays pending and
    // is taken there.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client that hangs up early then makes the write fail with EPIPE instead of ending the
    // process.
    signal(SIGPIPE, SIG_IGN);

    // Declared before the server, which is built on a reference to it, so that the store is
    // destroyed last.
    auto store = OpenStore(storeArgs, false);
    ew::server::GameServer server(*store, options);
    server.Start();
    // Printed after Start(), so that with --port 0 the address can carry the port that was picked.
    std::fprintf(stderr, "%s: serving on %s (store: %s)\n", kProgram, server.Url().c_str(), StoreName(storeArgs).c_str());
    int sig = 0;
    sigwait(&stopSignals, &sig);
    std::fprintf(stderr, "%s: stopping\n", kProgram);
    server.Stop();
    return 0;
}

// The account's cloud save, or none after saying so for `command`.
std::optional<std::string> CloudSaveOf(ew::server::Store& store, const std::string& id, const char* command) {
    auto save = store.CloudSave(id);
    if (!save) std::fprintf(stderr, "%s %s: no cloud save for %s\n", kProgram, command, id.c_str());
    return save;
}

int ShowSave(const StoreArgs& storeArgs, const std::string& id) {
    auto store = OpenStore(storeArgs, true);
    const auto save = CloudSaveOf(*store, id, "show-save");
    if (!save) return 1;
    // Written by length and without an added newline, so the output is the save byte for byte,
    // zero bytes included.
    std::fwrite(save->data(), 1, save->size(), stdout);
    return 0;
}

int CsCopy(const StoreArgs& storeArgs, const std::string& id) {
    auto store = OpenStore(storeArgs, true);
    const auto save = CloudSaveOf(*store, id, "cs-copy");
    if (!save) return 1;
    // An account that is not found does not stop the copy; the document then has an empty alias.
    const auto account = store->FindAccount(id);
    // Ten letters a player can read out and type without confusing 0 and O.
    std::string part = ew::server::Crypto::NewSignInCode();
    // The dashes go first, so that none of them uses up one of the ten places.
    std::erase(part, '-');
    const std::string docId = std::string(ew::server::ServerText::kCsPrefix) + part.substr(0, 10);
    store->PutDcSave(docId, account ? account->alias : "", *save, ew::server::ServerText::Now());
    std::printf("%s\n", docId.c_str());
    return 0;
}

int Maintenance(const StoreArgs& storeArgs, const std::string& state) {
    // A missing SQLite file is created here, so maintenance can be switched on before the first
    // server starts. Anything but "on" would switch it off, but the parser lets only the two words
    // through.
    auto store = OpenStore(storeArgs, false);
    store->SetMaintenance(state == "on");
    std::fprintf(stderr, "%s: maintenance %s (%s)\n", kProgram, state.c_str(), StoreName(storeArgs).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    ew::CommandLine cli(kProgram, "The game's own server: setting file, accounts, gateways, matchboard.");
    CLI::App& app = cli.App();
    // No command at all is accepted too and ends in Serve at the bottom, with the defaults set
    // here.
    app.require_subcommand(0, 1);

    StoreArgs storeArgs;
    ew::server::ServerOptions options;
    options.port = 8080;
    auto* serve = app.add_subcommand("serve", "serve the game (the default command)");
    serve->add_option("--port", options.port, "TCP port; 0 picks a free one and prints it")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    serve->add_option("--bind", options.bind, "address to listen on")->capture_default_str();
    AddStoreOptions(*serve, storeArgs);
    serve->add_option("--setting", options.settingFile, "the operator's setting file (a JSON object), served as is");
    serve->add_option("--public-url", options.publicUrl,
                      "address players reach this server by (default http://BIND:PORT)");
    serve->add_option("--alt-setting-url", options.altSettingUrl, "alternative address of the setting file");
    serve->add_option("--threads", options.threads, "requests served at once")->check(CLI::Range(1, 1024))->capture_default_str();

    std::string id;
    auto* show = app.add_subcommand("show-save", "print an account's cloud save as stored");
    AddStoreOptions(*show, storeArgs);
    show->add_option("--id", id, "account id")->required();

    auto* copy = app.add_subcommand("cs-copy", "copy an account's cloud save into a customer-service document");
    AddStoreOptions(*copy, storeArgs);
    copy->add_option("--id", id, "account id")->required();

    std::string state;
    auto* maint = app.add_subcommand("maintenance", "switch maintenance on or off for every server on the store");
    maint->add_option("state", state, "on or off")->required()->check(CLI::IsMember({"on", "off"}));
    AddStoreOptions(*maint, storeArgs);

    // Parse hands back an exit code when the run is already over; otherwise it has filled the
    // variables above.
    if (auto rc = cli.Parse(argc, argv)) return *rc;
    try {
        if (show->parsed()) return ShowSave(storeArgs, id);
        if (copy->parsed()) return CsCopy(storeArgs, id);
        if (maint->parsed()) return Maintenance(storeArgs, state);
        return Serve(storeArgs, options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", kProgram, e.what());
        return 1;
    }
}
