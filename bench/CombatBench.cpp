// Combat frames: the cost of a busy battlefield frame (60 breaths in flight and
// 10 monsters, counted on screen every iteration), and how many heap
// allocations the frames of real play make.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "combat/BerserkerHandler.h"
#include "combat/BreathMove.h"
#include "combat/CombatStats.h"
#include "combat/EachEnemyControl.h"
#include "combat/EnemyHealth.h"
#include "combat/HeroHandler.h"
#include "combat/Player.h"
#include "combat/Root_CharSkin.h"
#include "data/DBLocator.h"
#include "data/UnitDB.h"
#include "economy/LootMove.h"
#include "game/AutoPlayer.h"
#include "game/HeadlessSession.h"
#include "game/Mng_Scn_Playground.h"
#include "platform/Camera.h"
#include "platform/Trace.h"

namespace {

bool OnScreen(ew::Camera& cam, ew::Vec2 world) {
    const ew::Vec2 v = cam.WorldToViewportPoint(world);
    return v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

// Where an enemy is drawn: its skin, which sits away from the enemy's root.
ew::Vec2 SkinPosition(const ew::EachEnemyControl& e) {
    return e.curInstantiatedSkin ? e.curInstantiatedSkin->gameObject().WorldPosition() : e.gameObject().WorldPosition();
}

void BM_BusyPlaygroundFrame(benchmark::State& state) {
    ew::SetLogSink([](ew::LogLevel, std::string_view, std::string_view) {});
    ew::HeadlessSession session(ew::HeadlessSession::Options{});
    session.Play(1);
    ew::Game& game = session.game();
    ew::Camera* cam = game.MainCamera();
    const ew::UnitInfo* slime = ew::DBLocator::S_unitDB().GetEnemyDBSlot(ew::CharSkinName::Slime);
    std::vector<ew::Ref<ew::EachEnemyControl>> enemies;
    for (int i = 0; i < 10; ++i) {
        auto& e = ew::EachEnemyControl::Spawn(game, ew::UnitType::Mob_Normal);
        e.InitEnemy(*slime, false);
        // Two rows of skins above the breaths' lanes, inside the view.
        const ew::Vec2 want{-6.0f + 3.0f * static_cast<float>(i % 5), 1.5f + 1.5f * static_cast<float>(i / 5)};
        e.gameObject().transform().position = want - (SkinPosition(e) - e.gameObject().WorldPosition());
        enemies.emplace_back(&e);
    }
    const ew::UnitInfo* baby = ew::DBLocator::S_unitDB().GetDragonDBSlot(ew::CharSkinName::Dra_Basic_Baby);
    std::vector<ew::BreathMove*> breaths;
    auto& holder = game.CreateObject("BenchBreaths");
    for (int i = 0; i < 60; ++i) {
        auto& obj = ew::BreathMove::CreatePooled(game, &holder, false, "playerBr");
        breaths.push_back(obj.GetComponent<ew::BreathMove>());
    }
    // Breaths crawl across the empty middle, left of the field's own enemy;
    // they are sent back to their start every 1000 frames (untimed), so they
    // never reach it however long the run.
    auto launch = [&] {
        for (std::size_t i = 0; i < breaths.size(); ++i) {
            ew::BreathMove* b = breaths[i];
            b->gameObject().SetActive(true);
            // Three lanes, spaced as a stream of touch breaths would be.
            const float x = -7.5f + 0.6f * static_cast<float>(i / 3), y = -2.5f + 1.0f * static_cast<float>(i % 3);
            b->Init({x, y}, {x + 20.0f, y}, baby->TheBreathSetting());
            b->speed = 0.01f;
        }
    };
    launch();
    for (int i = 0; i < 10; ++i) session.StepFrame();  // settle scratch storage
    long long framesRun = 0, launchAllocs = 0;
    int fewestBreaths = INT_MAX, fewestEnemies = INT_MAX;
    const long long before = ewbench::AllocationCount();
    for (auto _ : state) {
        if (framesRun % 1000 == 999) {
            state.PauseTiming();
            const long long a = ewbench::AllocationCount();
            launch();
            launchAllocs += ewbench::AllocationCount() - a;
            state.ResumeTiming();
        }
        game.Step(ew::Game::kFixedStep);
        ++framesRun;
        int flying = 0, standing = 0;
        for (auto* b : breaths) flying += b->gameObject().ActiveInHierarchy() && OnScreen(*cam, b->gameObject().WorldPosition());
        for (auto& e : enemies)
            standing += e && !e->IsRemovalRequested() && e->gameObject().ActiveInHierarchy() && OnScreen(*cam, SkinPosition(*e));
        fewestBreaths = std::min(fewestBreaths, flying);
        fewestEnemies = std::min(fewestEnemies, standing);
        if (flying < 60 || standing < 10) {
            state.SkipWithError(("the field thinned out: " + std::to_string(flying) + " breaths, " +
                                 std::to_string(standing) + " enemies on screen")
                                    .c_str());
            break;
        }
    }
    const long long allocs = ewbench::AllocationCount() - before - launchAllocs;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(std::max(1LL, framesRun));
    state.counters["breaths_on_screen_min"] = fewestBreaths;
    state.counters["enemies_on_screen_min"] = fewestEnemies;
    ew::ResetLogSink();
}
BENCHMARK(BM_BusyPlaygroundFrame);

// Real play (5 taps a second, every affordable upgrade bought, breaths that may
// burn) after ten minutes of warming up, for forty minutes of play (long
// enough for hero time to come round in both variants), frame by frame. Frames fall in four
// kinds, reported apart: frames that save, frames that build objects (enemies,
// skins and health bars are recycled, so only the first of a monster or a bar
// kind is built: these are rare), frames that buy an upgrade (the menu
// rewrites its captions and the stat board into kept buffers), and steady
// frames — the rest, kills, loot, damage-over-time hits and recycled enemies
// included, which must allocate nothing. The kill, loot and damage-over-time
// counts are those of the steady frames. With argument 1 the player also uses
// items (potions from the quick buttons and the item menu, purchases, the
// berserker and hero time they bring); those frames are steady frames too.
// EMBERWING_BENCH_ALLOC_TRACE=1 prints a call stack for every allocation of a
// steady or upgrade frame to standard error, to find where they come from.
void BM_AllocationsPerPlayFrame(benchmark::State& state) {
    const bool useItems = state.range(0) != 0;
    const bool traceSites = std::getenv("EMBERWING_BENCH_ALLOC_TRACE") != nullptr;
    constexpr int kFrames = 40 * 60 * 40;
    struct Kind {
        long long frames = 0, allocs = 0, allocating = 0, most = 0;
        void Add(long long n) {
            ++frames;
            allocs += n;
            allocating += n > 0;
            most = std::max(most, n);
        }
        double PerFrame() const { return frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0; }
    };
    for (auto _ : state) {
        ew::SetLogSink([](ew::LogLevel, std::string_view, std::string_view) {});
        ew::HeadlessSession session(ew::HeadlessSession::Options{});
        ew::AutoPlayer::Options o;
        o.tapsPerSecond = 5;
        o.autoUpgrade = true;
        o.useItems = useItems;
        ew::AutoPlayer player(o);  // the session's own player, held here to read its counts
        ew::Game& game = session.game();
        auto frame = [&] {
            player.BeforeFrame(game, ew::Game::kFixedStep);
            game.Step(ew::Game::kFixedStep);
        };
        for (int i = 0; i < 600 * 40; ++i) frame();
        // No record unlocks damage over time yet: the player wears it for the window.
        if (auto* p = ew::Player::Instance()) p->m_socketStatMonitor.isDOTAppliable = true;
        const auto& stats = game.Singleton<ew::CombatStats>();
        Kind steady, saving, building, upgrading;
        long long steadyKills = 0, lootFrames = 0, dotFrames = 0, berserkerFrames = 0, heroFrames = 0;
        const auto itemTouchesBefore = player.ItemTouches();
        // The longest stretch of frames in a row that allocate nothing (save
        // frames, reported apart, neither end nor lengthen it), with what it held.
        struct Stretch {
            long long frames = 0, kills = 0, upgrades = 0;
        } stretch, longest;
        for (int i = 0; i < kFrames; ++i) {
            auto* pg = ew::Mng_Scn_Playground::Instance();
            const int savesBefore = pg ? pg->AutoLocalSaves() + pg->AutoCloudSaves() : 0;
            const auto objectsBefore = game.ObjectsCreated();
            const auto upgradesBefore = player.UpgradesPressed();
            const auto killsBefore = stats.kills;
            const long long allocsBefore = ewbench::AllocationCount();
            if (traceSites) ewbench::TraceAllocations(true, i);
            frame();
            ewbench::TraceAllocations(false, i);
            const long long n = ewbench::AllocationCount() - allocsBefore;
            pg = ew::Mng_Scn_Playground::Instance();
            const bool saved = (pg ? pg->AutoLocalSaves() + pg->AutoCloudSaves() : 0) != savesBefore;
            const bool built = game.ObjectsCreated() != objectsBefore;
            if (traceSites && n > 0)
                std::fprintf(stderr, "-- frame %d: %lld allocation(s)%s\n", i, n,
                             saved ? ", saving (ignore)" : built ? ", building (ignore)" : "");
            if (!saved) {
                if (n == 0) {
                    ++stretch.frames;
                    stretch.kills += stats.kills - killsBefore;
                    stretch.upgrades += player.UpgradesPressed() - upgradesBefore;
                    if (stretch.frames > longest.frames) longest = stretch;
                } else {
                    stretch = {};
                }
            }
            if (saved) {
                saving.Add(n);
            } else if (built) {
                building.Add(n);
            } else if (player.UpgradesPressed() != upgradesBefore) {
                upgrading.Add(n);
            } else {
                steady.Add(n);
                steadyKills += stats.kills - killsBefore;
                auto* berserker = ew::BerserkerHandler::Instance();
                auto* hero = ew::HeroHandler::Instance();
                berserkerFrames += berserker && berserker->IsBerserkerOn();
                heroFrames += hero && hero->IsHeroTime();
                lootFrames += game.FindObjectOfType<ew::LootMove>(false, [](ew::LootMove* l) { return l->isUsingNow; }) != nullptr;
                dotFrames += game.FindObjectOfType<ew::EnemyHealth>(false, [](ew::EnemyHealth* h) {
                    return h->RunningDoTs() > 0;
                }) != nullptr;
            }
        }
        auto report = [&](const char* name, const Kind& k) {
            state.counters[std::string(name) + "_frames"] = static_cast<double>(k.frames);
            state.counters[std::string(name) + "_allocs_per_frame"] = k.PerFrame();
            state.counters[std::string(name) + "_frames_allocating"] = static_cast<double>(k.allocating);
            state.counters[std::string(name) + "_allocs_max"] = static_cast<double>(k.most);
        };
        report("steady", steady);
        report("upgrade", upgrading);
        report("build", building);
        report("save", saving);
        state.counters["steady_kills"] = static_cast<double>(steadyKills);
        state.counters["steady_frames_with_loot"] = static_cast<double>(lootFrames);
        state.counters["steady_frames_with_dot"] = static_cast<double>(dotFrames);
        state.counters["steady_frames_berserker"] = static_cast<double>(berserkerFrames);
        state.counters["steady_frames_hero_time"] = static_cast<double>(heroFrames);
        state.counters["clean_stretch_frames"] = static_cast<double>(longest.frames);
        state.counters["clean_stretch_kills"] = static_cast<double>(longest.kills);
        state.counters["clean_stretch_upgrades"] = static_cast<double>(longest.upgrades);
        state.counters["item_touches"] = static_cast<double>(player.ItemTouches() - itemTouchesBefore);
        ew::ResetLogSink();
    }
}
BENCHMARK(BM_AllocationsPerPlayFrame)->ArgName("use_items")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
