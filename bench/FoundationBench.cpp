// Foundation figures: event delivery, the cost of one playground frame, and
// how many game seconds the simulator plays per wall second.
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

// Reported as game seconds per wall second in the "game_s_per_wall_s" counter.
void BM_SimulatorSpeed(benchmark::State& state) {
    double gameSeconds = 0;
    for (auto _ : state) {
        auto session = EnterPlayground();
        session->Play(static_cast<double>(state.range(0)));
        gameSeconds += session->Summarize().gameSeconds;
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    ew::ResetLogSink();
}
BENCHMARK(BM_SimulatorSpeed)->Arg(3600)->Unit(benchmark::kMillisecond)->UseRealTime();

// The idle loop as a player runs it: 5 taps a second and every affordable
// upgrade bought, over 4 hours of game time. Peak memory is the process's high-water mark.
void BM_SimulatorIdleLoop(benchmark::State& state) {
    double gameSeconds = 0;
    for (auto _ : state) {
        QuietLogs();
        ew::HeadlessSession::Options o;
        o.player.tapsPerSecond = 5;
        o.player.autoUpgrade = true;
        ew::HeadlessSession session(std::move(o));
        session.Play(4 * 3600);
        gameSeconds += session.Summarize().gameSeconds;
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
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
BENCHMARK(BM_SimulatorIdleLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
