// A busy battlefield: 60 breaths in flight and 10 monsters. Reports the cost
// of one frame and how many heap allocations a frame makes (the pools are
// there so that a frame starting no new routine makes none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "combat/BreathMove.h"
#include "combat/EachEnemyControl.h"
#include "data/DBLocator.h"
#include "data/UnitDB.h"
#include "game/HeadlessSession.h"
#include "platform/Trace.h"

namespace {
std::atomic<long long> g_allocations{0};
}

// Counting replacement of the global allocator; GCC cannot see that the pair
// matches and would warn about free() on memory from new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

void BM_BusyPlaygroundFrame(benchmark::State& state) {
    ew::SetLogSink([](ew::LogLevel, std::string_view, std::string_view) {});
    ew::HeadlessSession session(ew::HeadlessSession::Options{});
    session.Play(1);
    ew::Game& game = session.game();
    const ew::UnitInfo* slime = ew::DBLocator::S_unitDB().GetEnemyDBSlot(ew::CharSkinName::Slime);
    for (int i = 0; i < 10; ++i) {
        auto& e = ew::EachEnemyControl::Spawn(game, ew::UnitType::Mob_Normal);
        e.InitEnemy(*slime, false);
        e.gameObject().transform().position = {0.0f, 3.0f + static_cast<float>(i)};  // out of the breaths' way
    }
    const ew::UnitInfo* baby = ew::DBLocator::S_unitDB().GetDragonDBSlot(ew::CharSkinName::Dra_Basic_Baby);
    std::vector<ew::BreathMove*> breaths;
    auto& holder = game.CreateObject("BenchBreaths");
    for (int i = 0; i < 60; ++i) {
        auto& obj = ew::BreathMove::CreatePooled(game, &holder, false, "playerBr");
        breaths.push_back(obj.GetComponent<ew::BreathMove>());
    }
    // Breaths crawl across the empty middle, so they stay in flight for the whole run.
    auto launch = [&] {
        for (std::size_t i = 0; i < breaths.size(); ++i) {
            ew::BreathMove* b = breaths[i];
            b->gameObject().SetActive(true);
            // Three lanes, spaced as a stream of touch breaths would be.
            const float x = -7.0f + 0.7f * static_cast<float>(i / 3), y = -2.5f + 1.0f * static_cast<float>(i % 3);
            b->Init({x, y}, {x + 20.0f, y}, baby->TheBreathSetting());
            b->speed = 0.01f;
        }
    };
    launch();
    for (int i = 0; i < 10; ++i) session.StepFrame();  // settle scratch storage
    long long framesRun = 0;
    const long long before = g_allocations.load();
    for (auto _ : state) {
        game.Step(ew::Game::kFixedStep);
        ++framesRun;
    }
    const long long allocs = g_allocations.load() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(framesRun);
    state.counters["breaths_in_flight"] = 60;
    state.counters["enemies"] = 10;
    ew::ResetLogSink();
}
BENCHMARK(BM_BusyPlaygroundFrame);

}  // namespace
