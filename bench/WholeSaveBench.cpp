// Whole automatic saves on games the simulator played for 10 minutes and for
// 8 hours: the part the game thread does (gather the record, write its text,
// read it back and check it, base64, hand it to the store's commit thread) and
// the disk commit of the SQLite store, measured apart; the first save of a
// process (cold) in a fresh process of its own.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "core/Mng_Game.h"
#include "game/HeadlessSession.h"
#include "persistence/Saver.h"
#include "platform/Trace.h"
#include "platform/sqlite/SqlitePrefStore.h"

namespace {

void QuietLogs() { ew::SetLogSink([](ew::LogLevel, std::string_view, std::string_view) {}); }

// A preference file beside the real one, on the same disk (not a memory-backed /tmp).
std::filesystem::path ScratchDir() {
    const char* home = std::getenv("HOME");
    auto dir = std::filesystem::path(home ? home : "/tmp") / (".ew_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

struct RemoveScratch {
    ~RemoveScratch() {
        std::error_code ec;
        std::filesystem::remove_all(ScratchDir(), ec);
    }
} g_removeScratch;

std::unique_ptr<ew::HeadlessSession> Play(double minutes) {
    QuietLogs();
    ew::HeadlessSession::Options o;
    o.prefs = ew::OpenSqlitePrefStore((ScratchDir() / ("played_" + std::to_string(minutes) + ".db")).string());
    o.seed = 1;
    o.player.tapsPerSecond = 5;
    o.player.autoUpgrade = true;
    auto session = std::make_unique<ew::HeadlessSession>(std::move(o));
    session->Play(minutes * 60);
    return session;
}

// Played once per length and kept: eight hours take a while to play.
ew::HeadlessSession& Played(int minutes) {
    static std::map<int, std::unique_ptr<ew::HeadlessSession>> played;
    auto& slot = played[minutes];
    if (!slot) slot = Play(minutes);
    slot->game().MakeCurrent();
    return *slot;
}

ew::Saver& SaverOf(ew::HeadlessSession& s) { return s.game().FindObjectOfType<ew::Mng_Game>(true)->M_saver(); }

// What the frame of an automatic save does: gather, write, read back, check,
// base64, and hand the writes to the store's commit thread.
void BM_WholeSave_GameThread(benchmark::State& state) {
    ew::HeadlessSession& s = Played(static_cast<int>(state.range(0)));
    ew::Saver& saver = SaverOf(s);
    for (auto _ : state)
        if (!saver.SaveLocalInBackground(ew::Saver::kMainSaveKey)) state.SkipWithError("the save was refused");
    s.game().prefs().Save();
    state.counters["slot_bytes"] = static_cast<double>(s.game().prefs().GetString(ew::Saver::kMainSaveKey, "").size());
    ew::ResetLogSink();
}
BENCHMARK(BM_WholeSave_GameThread)->Arg(10)->Arg(480)->Unit(benchmark::kMicrosecond);

// The same slot text committed to a preference file, alternating two texts so
// that every commit writes.
void BM_WholeSave_DiskCommit(benchmark::State& state) {
    ew::HeadlessSession& s = Played(static_cast<int>(state.range(0)));
    SaverOf(s).SaveLocal(ew::Saver::kMainSaveKey, false);
    const std::string text = s.game().prefs().GetString(ew::Saver::kMainSaveKey, "");
    auto store = ew::OpenSqlitePrefStore((ScratchDir() / "commit.db").string());
    if (!store) {
        state.SkipWithError("cannot open a preference file");
        return;
    }
    const std::string texts[2] = {text, text + " "};
    int flip = 0;
    for (auto _ : state) {
        store->SetString(ew::Saver::kMainSaveKey, texts[flip ^= 1]);
        if (!store->Save()) state.SkipWithError("the commit failed");
    }
}
BENCHMARK(BM_WholeSave_DiskCommit)->Arg(10)->Arg(480)->Unit(benchmark::kMillisecond);

// The first save of a process, in a fresh process: the benchmark starts this
// program again with a descriptor in its environment, and that copy plays ten
// minutes, times its first save, writes the time there and ends before main.
constexpr const char* kColdFd = "EW_BENCH_COLD_SAVE_FD";

const bool kColdChildDone = [] {
    const char* fd = std::getenv(kColdFd);
    if (!fd) return false;
    auto session = Play(10);
    ew::Saver& saver = SaverOf(*session);
    const auto start = std::chrono::steady_clock::now();
    const bool ok = saver.SaveLocalInBackground(ew::Saver::kMainSaveKey);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!ok) seconds = -1;
    (void)!::write(std::atoi(fd), &seconds, sizeof seconds);
    session.reset();
    std::error_code ec;
    std::filesystem::remove_all(ScratchDir(), ec);
    ::_exit(0);
}();

void BM_WholeSave_GameThreadCold(benchmark::State& state) {
    for (auto _ : state) {
        int fds[2];
        if (::pipe(fds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(fds[0]);
            ::setenv(kColdFd, std::to_string(fds[1]).c_str(), 1);
            char self[] = "/proc/self/exe";
            char* argv[] = {self, nullptr};
            ::execv(self, argv);
            ::_exit(127);
        }
        ::close(fds[1]);
        double seconds = -1;
        if (::read(fds[0], &seconds, sizeof seconds) != static_cast<ssize_t>(sizeof seconds)) seconds = -1;
        ::close(fds[0]);
        ::waitpid(child, nullptr, 0);
        if (seconds < 0) {
            state.SkipWithError("the fresh process's save failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_WholeSave_GameThreadCold)->Iterations(3)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
