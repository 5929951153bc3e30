// Load on the game's server over loopback: many players at once, each
// registering and then sending a mix of resume uploads, opponent requests,
// cloud saves, device-change saves, level scores and reads of the level board. Reports requests per second, latency
// percentiles, and whether every acknowledged write reads back. Not a test:
// the figures are for reading, nothing fails on a time.
//
//   emberwing_server_load [--clients N] [--requests M] [--postgres CONNINFO]
//                         [--server-binary PATH] [--threads T]
// Runs SQLite in-process; with PostgreSQL (--postgres or EMBERWING_TEST_PG)
// also PostgreSQL in-process and two spawned server processes sharing it.
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "Crypto.h"
#include "GameServer.h"
#include "SqlConn.h"
#include "Store.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Config {
    int clients = 200;
    int requests = 50;
    int threads = 64;
    std::string postgres;
    std::string serverBinary = EW_SERVER_BINARY;
};

// Shared by the client threads of one Report. A client counts in locals and adds them here once,
// under `mutex`, so it takes no lock between requests. Report reads the fields without the lock,
// which holds only because it has joined the threads first.
struct Totals {
    std::mutex mutex;
    std::vector<double> latenciesMs;
    long failures = 0;       // transport errors and unexpected statuses
    long acknowledged = 0;   // writes answered 200
    long readBackMisses = 0; // acknowledged writes that did not read back
};

struct Player {
    std::string id, secret;
};

// One player's session against `url`: every write is read back at once
// and again at the end.
void RunClient(const std::string& url, int index, int requests, Totals& totals) {
    httplib::Client http(url);
    http.set_read_timeout(60, 0);
    http.set_connection_timeout(10, 0);
    std::vector<double> lat;
    long failures = 0, acked = 0, misses = 0;
    auto timed = [&](auto&& call) {
        const auto t0 = Clock::now();
        auto res = call();
        lat.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        return res;
    };
    auto post = [&](const std::string& path, const std::string& body, const std::string& secret) {
        httplib::Headers h;
        if (!secret.empty()) h.emplace("Authorization", "Bearer " + secret);
        return timed([&] { return http.Post(path, h, body, "application/json"); });
    };

    auto reg = post("/api/account/register", "{\"alias\":\"부하" + std::to_string(index) + "\"}", "");
    if (!reg || reg->status != 200) {
        // Without an account none of the client's requests can be sent, so they all count as
        // failed: 51 for 50 requests. The reason is printed only while the totals hold no failure,
        // which keeps a dead server from filling the screen with one line per client.
        std::lock_guard lock(totals.mutex);
        if (totals.failures == 0)
            std::fprintf(stderr, "first failed register: %s\n",
                         reg ? std::to_string(reg->status).c_str() : httplib::to_string(reg.error()).c_str());
        totals.failures += 1 + requests;
        return;
    }
    const auto j = nlohmann::json::parse(reg->body);
    const Player p{j["id"], j["secret"]};
    std::string lastSave, lastDc;
    long bestScore = -1;
    auto get = [&](const std::string& path, const std::string& secret) {
        return timed([&] { return http.Get(path, {{"Authorization", "Bearer " + secret}}); });
    };
    // A save written after the request's other fields (`head`), and read
    // back with `readOp`: each must give the last acknowledged one.
    auto writeSave = [&](const char* path, const std::string& head, const std::string& save, std::string& last) {
        // `head` is a JSON object left open: `{"opCode":101,"_id":"a"` with the save
        // `{"dc":"3-4"}` becomes `{"opCode":101,"_id":"a","data":{"dc":"3-4"}}`. The save goes in
        // as it stands, neither parsed nor escaped.
        auto r = post(path, head + ",\"data\":" + save + "}", p.secret);
        if (!r || r->status != 200) ++failures;
        else ++acked, last = save;
    };
    auto readBody = [&](int readOp) { return "{\"opCode\":" + std::to_string(readOp) + ",\"_id\": \"" + p.id + "\"}"; };
    auto readBack = [&](const char* path, int readOp, const std::string& last) {
        // Compared byte for byte. This thread alone writes for the player and waits for each
        // answer, so the last acknowledged text is the one expected. An error status is a failure,
        // not a miss.
        auto r = post(path, readBody(readOp), p.secret);
        if (!r || r->status != 200) ++failures;
        else if (r->body != last) ++misses;
    };
    for (int i = 0; i < requests; ++i) {
        const std::string stamp = std::to_string(index) + "-" + std::to_string(i);
        // Each write comes before its read in the cycle: 2 before 3, 4 before 5, 6 before 7. The
        // last round may be cut short: 50 requests make six rounds, then cases 0 and 1 once more.
        switch (i % 8) {
            case 0: {
                const int grwB = 1 + (index * 37 + i * 11) % 4000;
                auto r = post("/api/gateway",
                              "{\"opCode\":1,\"_id\":\"" + p.id + "\",\"_alias\":\"부하\",\"aSpd\":5,\"anger\":5,"
                              "\"bDur\":5,\"bPool\":5,\"cDmg\":5,\"grwB\":" + std::to_string(grwB) +
                                  ",\"hp\":50,\"pen\":5,\"petSkinID\":0,\"resi\":5,\"skinID\":9}",
                              p.secret);
                if (!r || r->status != 200) ++failures;
                else ++acked;
                break;
            }
            case 1: {
                auto r = post("/api/gateway", "{\"opCode\":11,\"rank\": " + std::to_string(1 + (index * 389 + i) % 80000) + "}", "");
                if (!r || r->status != 200) ++failures;
                break;
            }
            case 2:
                // This save is not valid JSON: `odd` has no quotes, and a `}` stands inside a
                // string. A server that parsed and rewrote it, or ended it at the first `}`, would
                // not give the same bytes back.
                writeSave("/api/gateway", "{\"opCode\":101,\"_id\":\"" + p.id + "\"",
                          "{\"stamp\":\"" + stamp + "\", odd: [1,2,{\"}\":\"한글\"}] }", lastSave);
                break;
            case 3: readBack("/api/gateway", 102, lastSave); break;
            case 4:
                writeSave("/api/gateway2", "{\"opCode\":201,\"_id\":\"" + p.id + "\",\"alias\":\"부하\"",
                          "{\"dc\":\"" + stamp + "\"}", lastDc);
                break;
            case 5: readBack("/api/gateway2", 202, lastDc); break;
            // The slope is negative in every third round of 8. Player 1 reports 153 + 42 = 195 at
            // request 14 and 153 - 22 = 131 at request 22; `bestScore` stays at 195.
            case 6: {
                // Levels mostly rise, now and then a lower report.
                const long score = 100 + (index * 53) % 5000 + i * ((i / 8) % 3 == 2 ? -1 : 3);
                auto r = post("/api/boards/leaderboard_lvl_scores/scores",
                              "{\"id\":\"" + p.id + "\",\"score\":" + std::to_string(score) + "}", p.secret);
                if (!r || r->status != 200) ++failures;
                else ++acked, bestScore = std::max(bestScore, score);
                break;
            }
            case 7: {
                auto r = get("/api/boards/leaderboard_lvl_scores?from=player&rows=10&id=" + p.id, p.secret);
                if (!r || r->status != 200) {
                    ++failures;
                    break;
                }
                const auto page = nlohmann::json::parse(r->body, nullptr, false);
                const bool hasEntry = page.is_object() && page.contains("player") && page["player"].is_object();
                // The board must show the player's best score, not the latest. Until a score is
                // accepted `bestScore` is -1, and a missing entry is no miss.
                if (bestScore >= 0 && (!hasEntry || page["player"]["score"] != bestScore)) ++misses;
                break;
            }
        }
    }
    // Once more at the end: nothing acknowledged was lost meanwhile.
    if (!lastSave.empty()) {
        // Sent past `timed`, so it is in neither the latencies nor the request count. No answer is
        // a miss here, where readBack would call it a failure.
        auto r = http.Post("/api/gateway", {{"Authorization", "Bearer " + p.secret}}, readBody(102), "application/json");
        if (!r || r->body != lastSave) ++misses;
    }
    std::lock_guard lock(totals.mutex);
    totals.latenciesMs.insert(totals.latenciesMs.end(), lat.begin(), lat.end());
    totals.failures += failures;
    totals.acknowledged += acked;
    totals.readBackMisses += misses;
}

// Runs one thread per client and prints one line. Clients are dealt to `urls` in turn and keep
// theirs: with two, even indexes go to the first and odd ones to the second. The clock also covers
// starting the threads and the final read-backs. `urls` must not be empty.
void Report(const char* name, const std::vector<std::string>& urls, const Config& cfg) {
    Totals totals;
    std::vector<std::thread> threads;
    const auto t0 = Clock::now();
    for (int c = 0; c < cfg.clients; ++c)
        threads.emplace_back(RunClient, urls[c % urls.size()], c, cfg.requests, std::ref(totals));
    for (auto& t : threads) t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    auto& l = totals.latenciesMs;
    std::sort(l.begin(), l.end());
    // Needs `l` sorted. The index is q * n cut to a whole number: 10200 latencies (200 clients x
    // 51) take p50 from index 5100.
    auto pct = [&](double q) { return l.empty() ? 0.0 : l[std::min(l.size() - 1, static_cast<std::size_t>(q * l.size()))]; };
    std::printf("%-28s %6zu requests in %6.2f s: %8.0f req/s  p50 %7.2f ms  p99 %7.2f ms  max %7.2f ms  "
                "failures %ld  writes acknowledged %ld, not read back %ld\n",
                name, l.size(), seconds, l.size() / seconds, pct(0.50), pct(0.99), l.empty() ? 0.0 : l.back(),
                totals.failures, totals.acknowledged, totals.readBackMisses);
    std::fflush(stdout);
}

// A server process of our own, on a free port; stopped with SIGTERM.
struct Spawned {
    pid_t pid = -1;
    std::string url;
};

// Port 0 lets the system choose a free port, so the address has to be learnt from the server's
// output: its stderr is a pipe, read here until a finished line holds the address. The caller must
// stop and reap the process, even when `url` comes back empty.
Spawned Spawn(const Config& cfg, const std::string& conninfo) {
    int err[2];
    if (pipe(err) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(err[1], 2);
        close(err[0]);
        close(err[1]);
        const std::string threads = std::to_string(cfg.threads);
        execl(cfg.serverBinary.c_str(), cfg.serverBinary.c_str(), "serve", "--port", "0", "--postgres", conninfo.c_str(),
              "--threads", threads.c_str(), nullptr);
        // Reached only when execl failed. `_exit` leaves without flushing the stdio buffers copied
        // from the parent, whose text could otherwise appear twice.
        _exit(127);
    }
    // The parent's copy of the write end must go, or `read` would never see the end of the pipe
    // when the server dies before printing its address.
    close(err[1]);
    std::string line;
    char c;
    while (line.find("http://") == std::string::npos || line.back() != '\n') {
        if (read(err[0], &c, 1) != 1) break;
        line.push_back(c);
    }
    // The request log goes on to a pipe nobody reads: drain it.
    std::thread([fd = err[0]] {
        char buf[4096];
        // Left unread, a full pipe would block the server in its next write to stderr. The loop
        // ends once the server's exit closes the write end.
        while (read(fd, buf, sizeof buf) > 0) {
        }
        close(fd);
    }).detach();
    const auto at = line.find("http://");
    if (at == std::string::npos) {
        std::fprintf(stderr, "server did not start: %s\n", line.c_str());
        return {pid, {}};
    }
    // Cut at the first space or newline. If the output ended with neither, find_first_of gives
    // npos and substr takes the rest.
    return {pid, line.substr(at, line.find_first_of(" \n", at) - at)};
}

std::string FreshSchema(const std::string& conninfo) {
    const std::string schema = "load_" + ew::server::Crypto::RandomHex(6);
    ew::server::OpenPostgresConn(conninfo)->Query("CREATE SCHEMA " + schema, {});
    return schema;
}

// Errors are swallowed so that a failed clean-up does not end the remaining runs; the schema then
// stays in the database.
void DropSchema(const std::string& conninfo, const std::string& schema) {
    try {
        ew::server::OpenPostgresConn(conninfo)->Query("DROP SCHEMA " + schema + " CASCADE", {});
    } catch (const std::exception&) {
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Writing to a connection the server has closed raises SIGPIPE, which would end the whole
    // process. Ignored, it becomes a write error, counted like other failed requests. The setting
    // survives exec, so spawned servers start with it too.
    signal(SIGPIPE, SIG_IGN);
    Config cfg;
    if (const char* env = std::getenv("EMBERWING_TEST_PG")) cfg.postgres = env;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--clients") cfg.clients = std::max(1, std::atoi(v.c_str()));
        else if (a == "--requests") cfg.requests = std::max(1, std::atoi(v.c_str()));
        else if (a == "--threads") cfg.threads = std::max(1, std::atoi(v.c_str()));
        else if (a == "--postgres") cfg.postgres = v;
        else if (a == "--server-binary") cfg.serverBinary = v;
        else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            return 2;
        }
    }
    std::printf("%d clients x (register + %d requests), server threads %d\n", cfg.clients, cfg.requests, cfg.threads);

    ew::server::ServerOptions options;
    options.logRequests = false;
    options.threads = cfg.threads;
    {
        const auto dir = std::filesystem::temp_directory_path() / ("ew-load-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        auto store = ew::server::OpenSqliteStore((dir / "load.db").string());
        ew::server::GameServer server(*store, options);
        server.Start();
        Report("SQLite, one process", {server.Url()}, cfg);
        server.Stop();
        std::filesystem::remove_all(dir);
    }
    if (cfg.postgres.empty()) {
        std::printf("PostgreSQL runs skipped: give --postgres CONNINFO or set EMBERWING_TEST_PG\n");
        return 0;
    }
    {
        const std::string schema = FreshSchema(cfg.postgres);
        // libpq hands `options` to each session, so unqualified table names resolve in this run's
        // schema. The text is appended as another key=value pair, so `cfg.postgres` has to be in
        // that form and not a URI.
        auto store = ew::server::OpenPostgresStore(cfg.postgres + " options='-csearch_path=" + schema + "'");
        ew::server::GameServer server(*store, options);
        server.Start();
        Report("PostgreSQL, one process", {server.Url()}, cfg);
        server.Stop();
        // The server was given `*store`, so it is stopped before the store goes, and the store
        // goes before its schema is dropped.
        store.reset();
        DropSchema(cfg.postgres, schema);
    }
    {
        const std::string schema = FreshSchema(cfg.postgres);
        const std::string conninfo = cfg.postgres + " options='-csearch_path=" + schema + "'";
        // Created once before both start, as an operator's first run would.
        ew::server::OpenPostgresStore(conninfo);
        Spawned a = Spawn(cfg, conninfo), b = Spawn(cfg, conninfo);
        if (!a.url.empty() && !b.url.empty()) Report("PostgreSQL, two processes", {a.url, b.url}, cfg);
        for (const Spawned* s : {&a, &b}) {
            // A failed Spawn leaves pid at -1, and kill(-1) would signal every process this user
            // may signal. The wait makes sure that both servers have ended before their schema is
            // dropped.
            if (s->pid > 0) {
                kill(s->pid, SIGTERM);
                waitpid(s->pid, nullptr, 0);
            }
        }
        DropSchema(cfg.postgres, schema);
    }
    return 0;
}
