// Foundation figures: event delivery, the cost of one playground frame, and
// how many game seconds the simulator plays per wall second, idle, with taps,
// and with taps and upgrades.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "core/ObserverLocator.h"
#include "game/HeadlessSession.h"
#include "platform/Trace.h"

namespace {

struct CountingObserver : ew::IObserver<> {
    long long calls = 0;
    void OnNotify(ew::ObservableState) override { ++calls; }
};

void QuietLogs() {
    ew::SetLogSink([](ew::LogLevel, std::string_view, std::string_view) {});
}

void BM_EventBusNotify(benchmark::State& state) {
    ew::Game game;
    auto& monitor = ew::ObserverLocator::Instance().ObserverMonitorGeneral();
    std::vector<std::unique_ptr<CountingObserver>> observers;
    for (int i = 0; i < state.range(0); ++i) {
        observers.push_back(std::make_unique<CountingObserver>());
        monitor.RegisterAsObserver(observers.back().get(), {ew::ObservableState::NumCoinChange});
    }
    for (auto _ : state) monitor.NotifyObserver(ew::ObservableState::NumCoinChange);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EventBusNotify)->Arg(1)->Arg(16)->Arg(64);

std::unique_ptr<ew::HeadlessSession> EnterPlayground() {
    QuietLogs();
    auto s = std::make_unique<ew::HeadlessSession>(ew::HeadlessSession::Options{});
    s->Play(1);
    return s;
}

void BM_PlaygroundFrame(benchmark::State& state) {
    auto session = EnterPlayground();
    for (auto _ : state) session->StepFrame();
    ew::ResetLogSink();
}
BENCHMARK(BM_PlaygroundFrame);

// The simulator's speed: a HeadlessSession plays N game seconds (the argument)
// from a fresh start, and only that play is timed. Reported as game seconds
// per wall second in "game_s_per_wall_s"; peak memory is the process's
// high-water mark so far.
void RunSimulator(benchmark::State& state, double tapsPerSecond, bool autoUpgrade) {
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        QuietLogs();
        ew::HeadlessSession::Options o;
        o.player.tapsPerSecond = tapsPerSecond;
        o.player.autoUpgrade = autoUpgrade;
        ew::HeadlessSession session(std::move(o));
        session.Play(static_cast<double>(state.range(0)));
        const auto summary = session.Summarize();
        gameSeconds += summary.gameSeconds;
        wallSeconds += summary.wallSeconds;
        state.SetIterationTime(summary.wallSeconds);
    }
    state.counters["game_s_per_wall_s"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    long peakKb = 0;
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmHWM: %ld kB", &peakKb) == 1) break;
        std::fclose(f);
    }
    state.counters["peak_rss_mb"] = static_cast<double>(peakKb) / 1024.0;
    ew::ResetLogSink();
}

// Nobody touches the game: the dragon fights on its own.
void BM_SimulatorSpeed_Idle(benchmark::State& state) { RunSimulator(state, 0, false); }
// 5 taps a second on the battlefield, no upgrades.
void BM_SimulatorSpeed_Taps(benchmark::State& state) { RunSimulator(state, 5, false); }
// 5 taps a second and the cheapest affordable upgrade bought every game second.
void BM_SimulatorSpeed_TapsAndAutoUpgrade(benchmark::State& state) { RunSimulator(state, 5, true); }
BENCHMARK(BM_SimulatorSpeed_Idle)->Arg(7200)->Arg(28800)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_SimulatorSpeed_Taps)->Arg(7200)->Arg(28800)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_SimulatorSpeed_TapsAndAutoUpgrade)->Arg(7200)->Arg(28800)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
