/*
 * Plays one headless game per seed on a pool of threads and flattens hourly snapshots of each into
 * rows for a table. Workers claim seeds from a shared counter and store rows under the seed's own
 * index, while the calling thread reports progress, joins the workers and strings the rows
 * together in seed order.
 */
#include "game/BalanceSweep.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fmt/format.h>
#include <mutex>
#include <thread>

#include "platform/Trace.h"

namespace ew {

const std::vector<std::string>& BalanceSweep::Columns() {
    static const std::vector<std::string> columns = {"seed",        "hour",          "wave",          "growbody_level",
                                                     "coins",       "jewels",        "owned_skins",   "soul_pieces",
                                                     "bosses_killed", "bosses_failed", "kills",        "hard_mode"};
    return columns;
}

// Values stand in the order of the names in Columns, twelve of each, so a new column has to go
// into both at the same place. The hour prints as "1" or "1.5".
std::vector<std::string> BalanceSweep::Fields(const Row& r) {
    return {std::to_string(r.seed),         fmt::format("{:g}", r.hour),     std::to_string(r.wave),
            std::to_string(r.growBody),     std::to_string(r.coins),         std::to_string(r.jewels),
            std::to_string(r.ownedSkins),   std::to_string(r.soulPieces),    std::to_string(r.bossesKilled),
            std::to_string(r.bossesFailed), std::to_string(r.kills),         r.hardMode ? "1" : "0"};
}

namespace {

BalanceSweep::Row RowOf(const HeadlessSession::Summary& s) {
    BalanceSweep::Row r;
    r.seed = s.seed;
    r.hour = s.playSeconds / 3600.0;
    r.wave = s.wave;
    r.growBody = s.growbodyLevel;
    r.coins = s.coins;
    r.jewels = s.jewels;
    r.ownedSkins = s.ownedSkins;
    r.soulPieces = s.soulPieces;
    r.bossesKilled = s.bossesKilled;
    r.bossesFailed = s.bossesFailed;
    r.kills = s.kills;
    r.hardMode = s.hardMode;
    return r;
}

}  // namespace

std::vector<BalanceSweep::Row> BalanceSweep::Run(const Options& o, const std::function<void(int, int)>& progress,
                                                 std::string* error) {
    const int total = static_cast<int>(o.seeds.size());
    int jobs = o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // No more threads than seeds: 16 jobs for 3 seeds become 3. The inner max keeps the upper
    // bound at 1 for an empty seed list, as clamp needs low <= high.
    jobs = std::clamp(jobs, 1, std::max(1, total));
    // A slot per seed lets workers store rows without a lock and keeps the result independent of
    // which run ends first.
    std::vector<std::vector<Row>> bySeed(o.seeds.size());
    std::atomic<std::size_t> next{0};
    std::atomic<int> done{0};
    std::mutex errorMutex;
    std::string firstError;

    auto worker = [&] {
        // Each thread has its own log; the runs' lines would only bury the progress.
        SetLogSink([](LogLevel, std::string_view, std::string_view) {});
        for (std::size_t i = next++; i < o.seeds.size(); i = next++) {
            HeadlessSession::Options so;
            so.seed = o.seeds[i];
            so.switches = o.switches;
            so.player = o.player;
            so.overrides = o.overrides;
            HeadlessSession session(std::move(so));
            if (!session.StartError().empty()) {
                std::lock_guard lock(errorMutex);
                if (firstError.empty()) firstError = session.StartError();
                // A failed run counts as done too, or the waiting loop below would never reach the
                // total.
                ++done;
                continue;
            }
            for (double played = 0; played < o.seconds;) {
                // 5400 seconds give steps of 3600 and 1800, hence rows at hours 1 and 1.5.
                const double step = std::min(3600.0, o.seconds - played);
                session.Play(step);
                played += step;
                bySeed[i].push_back(RowOf(session.Summarize()));
            }
            ++done;
        }
        ResetLogSink();
    };
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(jobs));
    for (int j = 0; j < jobs; ++j) threads.emplace_back(worker);
    for (int last = -1; done.load() < total;) {
        if (progress && done.load() != last) progress(last = done.load(), total);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    for (auto& t : threads) t.join();
    if (progress) progress(total, total);
    // One failed start discards the rows of all runs.
    if (!firstError.empty()) {
        if (error) *error = firstError;
        return {};
    }
    std::vector<Row> rows;
    for (auto& seedRows : bySeed) rows.insert(rows.end(), seedRows.begin(), seedRows.end());
    return rows;
}

}  // namespace ew
