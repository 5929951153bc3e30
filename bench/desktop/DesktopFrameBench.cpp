// The desktop frame: the game drawn by the SDL renderer into an offscreen
// window at 1280x720, with the software renderer and with the accelerated one
// (whatever GL driver the machine has), at the start of play and on a busy
// field: 60 breaths in flight and 10 monsters, counted on screen every frame
// (the benchmark fails when fewer are there), and that field again under the
// boss reward popup showing a dragon's head, coins and two items. Each iteration steps the game a
// frame (not timed), then draws it, waits for the drawing to land and
// presents (timed). Reports mean and p99 of the drawn frame and of the step,
// and what the look cache holds. EW_BENCH_SHOT=PREFIX saves a picture of
// each field as benchmarked.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Renderer.h"
#include "RendererChoice.h"
#include "TextRenderer.h"
#include "combat/BreathMove.h"
#include "combat/EachBreathPool.h"
#include "combat/EachEnemyControl.h"
#include "data/DBLocator.h"
#include "data/UnitDB.h"
#include "game/HeadlessSession.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/SpriteRenderer.h"
#include "platform/Trace.h"
#include "platform/UI.h"
#include "platform/UnitLook.h"
#include "ui/BossRewardPopup.h"
#include "SpriteLooks.h"

namespace {

using Clock = std::chrono::steady_clock;

// One window, SDL renderer and game renderer, for one benchmark.
struct Desktop {
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<ew::TextRenderer> text;
    std::unique_ptr<ew::Renderer> renderer;
    std::string error;

    explicit Desktop(bool accelerated) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = SDL_GetError();
            return;
        }
        window = SDL_CreateWindow("bench", 0, 0, static_cast<int>(ew::kCanvasWidth),
                                  static_cast<int>(ew::kCanvasHeight), SDL_WINDOW_HIDDEN);
        if (!window) {
            error = SDL_GetError();
            return;
        }
        // Made as the app makes them, the software one shown without GL.
        std::string chosen;
        sdl = ew::RendererChoice::Create(
            window, accelerated ? ew::RendererChoice::Kind::Accelerated : ew::RendererChoice::Kind::Software, true,
            nullptr, &chosen, &error);
        if (!sdl) return;
        text = ew::TextRenderer::Create(sdl, &error);
        if (!text) return;
        renderer = std::make_unique<ew::Renderer>(sdl, *text);
    }
    ~Desktop() {
        renderer.reset();
        text.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    std::string Name() const {
        SDL_RendererInfo info{};
        if (sdl) SDL_GetRendererInfo(sdl, &info);
        return info.name ? info.name : "?";
    }
    // Drawing and presenting, and reading a pixel back so that a renderer that
    // queues its work has done it before the clock stops.
    void Frame(ew::Game& game) {
        renderer->Draw(game);
        Uint32 pixel = 0;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        renderer->Present();
    }
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t at = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())));
    return v[at];
}

bool OnScreen(const ew::Camera& camera, const ew::GameObject& obj) {
    const ew::Vec2 c = camera.WorldToCanvas(obj.WorldPosition());
    return c.x >= 0 && c.x <= ew::kCanvasWidth && c.y >= 0 && c.y <= ew::kCanvasHeight;
}

// What the player sees in flight and standing: breath balls (not their
// glows) and monsters, counted on the camera's canvas.
struct FieldCount {
    int breaths = 0, monsters = 0;
};
FieldCount CountField(ew::Game& game) {
    FieldCount n;
    ew::Camera* camera = game.MainCamera();
    if (!camera) return n;
    for (auto* s : game.FindObjectsOfType<ew::SpriteRenderer>(false))
        if (s->visible && s->sprite.starts_with("breath_") && !ew::IsGlowSprite(s->sprite) &&
            OnScreen(*camera, s->gameObject()))
            ++n.breaths;
    for (auto* u : game.FindObjectsOfType<ew::UnitLook>(false))
        if (u->visible && u->leavesField && OnScreen(*camera, u->gameObject())) ++n.monsters;
    return n;
}

// The playground a few seconds in, as a tapping player has it.
std::unique_ptr<ew::HeadlessSession> StartPlay(double seconds) {
    ew::HeadlessSession::Options o;
    o.player.tapsPerSecond = 5;
    o.player.autoUpgrade = true;
    auto session = std::make_unique<ew::HeadlessSession>(std::move(o));
    session->Play(seconds);
    return session;
}

// Ten monsters standing in two rows on the right and sixty breaths crawling
// in three lanes across the sky on the left, above the game's own monster,
// so that no breath hits. The dragon's own breaths kill a monster now and
// then: `Hold` puts a new one in its place. Places are canvas pixels (y down,
// as on screen).
class BusyField {
public:
    explicit BusyField(ew::Game& game) : _game(game), _slots(10) {
        const ew::UnitInfo* baby = ew::DBLocator::S_unitDB().GetDragonDBSlot(ew::CharSkinName::Dra_Basic_Baby);
        auto& holder = game.CreateObject("BenchBreaths");
        for (int i = 0; i < 60; ++i) {
            auto& obj = ew::BreathMove::CreatePooled(game, &holder, false, "playerBr");
            auto* b = obj.GetComponent<ew::BreathMove>();
            obj.SetActive(true);
            const ew::Vec2 at = World(120 + 30 * static_cast<float>(i / 3), 190 + 70 * static_cast<float>(i % 3));
            b->Init(at, at + ew::Vec2{20, 0}, baby->TheBreathSetting());
            b->speed = 0.01f;
            // Each breath of a pool has a drawing order of its own, its glow
            // right under its ball, as the game's pools give them.
            for (ew::SpriteRenderer* sr : {b->srBreath00, b->srBreath01})
                if (sr) sr->order = ew::EachBreathPool::FIRST_DRAWING_ORDER - i;
        }
        Hold();
    }

    void Hold() {
        const auto& enemies = ew::DBLocator::S_unitDB().EnemyInfos();
        for (std::size_t i = 0; i < _slots.size(); ++i) {
            if (_slots[i].Get()) continue;
            auto& e = ew::EachEnemyControl::Spawn(_game, ew::UnitType::Mob_Normal);
            e.InitEnemy(enemies[(i * 3 + _spawned++) % enemies.size()], false);
            _slots[i] = ew::Ref<ew::EachEnemyControl>(&e);
            auto* look = e.gameObject().GetComponentInChildren<ew::UnitLook>();
            if (!look) continue;
            // The skin stands where its template puts it under the enemy's root.
            const ew::Vec2 offset = look->gameObject().WorldPosition() - e.gameObject().WorldPosition();
            e.gameObject().transform().position =
                World(780 + 110 * static_cast<float>(i % 5), 200 + 170 * static_cast<float>(i / 5)) - offset;
        }
    }

    // One of them is hit each frame: a flash is a look of its own.
    void HitOne(std::size_t frame) {
        if (auto* e = _slots[frame % _slots.size()].Get())
            if (auto* look = e->gameObject().GetComponentInChildren<ew::UnitLook>())
                if (auto* anim = look->gameObject().GetComponent<ew::Animator>()) anim->SetTrigger("GotHit");
    }

private:
    ew::Vec2 World(float x, float yDown) const {
        return _game.MainCamera()->CanvasToWorld({x, ew::kCanvasHeight - yDown});
    }
    ew::Game& _game;
    std::vector<ew::Ref<ew::EachEnemyControl>> _slots;
    std::size_t _spawned = 0;
};

// A boss's drop of coins, a soul piece and two items: the popup's slots show a
// dragon's head and two item icons over the field.
ew::DropResult RewardDrop() {
    ew::DropResult d;
    d.theUnitTypeOfDead = ew::UnitType::Mob_Boss_Collectable;
    d.theSkinNameForDead = ew::CharSkinName::Dra_Blue;
    d.num_Coin = 1200;
    d.num_SoulPiece = 1;
    d.itemNames.push_back(ew::ItemName::Berserker);
    d.itemNames.push_back(ew::ItemName::AutoTouch);
    return d;
}

void RunFrames(benchmark::State& state, bool accelerated, bool busy, bool reward = false) {
    ew::SetLogSink([](ew::LogLevel, std::string_view, std::string_view) {});
    Desktop desktop(accelerated);
    if (!desktop.renderer) {
        state.SkipWithError(("no desktop renderer: " + desktop.error).c_str());
        return;
    }
    auto session = StartPlay(busy ? 20 : 4);
    ew::Game& game = session->game();
    std::unique_ptr<BusyField> field;
    if (busy) field = std::make_unique<BusyField>(game);
    ew::BossRewardPopup* popup = reward ? ew::BossRewardPopup::Instance() : nullptr;
    if (reward && !popup) {
        state.SkipWithError("no boss reward popup");
        return;
    }
    // Up all the time: it confirms itself after a while and is asked for again.
    auto keepPopup = [&] {
        if (popup && !popup->IsShowing()) popup->RequestPopup(RewardDrop());
    };
    for (int i = 0; i < 20; ++i) {
        if (field) field->Hold();
        keepPopup();
        session->StepFrame();
        desktop.Frame(game);
    }
    std::vector<double> draws, steps;
    FieldCount least{1 << 30, 1 << 30};
    for (auto _ : state) {
        if (field) {
            field->Hold();
            field->HitOne(draws.size());
        }
        keepPopup();
        const auto t0 = Clock::now();
        session->StepFrame();
        const auto t1 = Clock::now();
        desktop.Frame(game);
        const auto t2 = Clock::now();
        const double draw = std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(draw);
        draws.push_back(draw * 1e3);
        steps.push_back(std::chrono::duration<double>(t1 - t0).count() * 1e3);
        if (busy) {
            state.PauseTiming();
            const FieldCount n = CountField(game);
            least.breaths = std::min(least.breaths, n.breaths);
            least.monsters = std::min(least.monsters, n.monsters);
            state.ResumeTiming();
        }
    }
    if (busy && (least.breaths < 60 || least.monsters < 10)) {
        state.SkipWithError(("the field thinned out: " + std::to_string(least.breaths) + " breaths, " +
                             std::to_string(least.monsters) + " monsters at the least").c_str());
        return;
    }
    double sum = 0;
    for (double d : draws) sum += d;
    state.counters["draw_mean_ms"] = sum / static_cast<double>(draws.size());
    state.counters["draw_p99_ms"] = Percentile(draws, 0.99);
    double stepSum = 0;
    for (double d : steps) stepSum += d;
    state.counters["step_mean_ms"] = stepSum / static_cast<double>(steps.size());
    state.counters["step_p99_ms"] = Percentile(steps, 0.99);
    // What the caches and the batch do: looks held, their memory, and the
    // SDL_RenderGeometry calls of the last frame.
    state.counters["looks"] = static_cast<double>(desktop.renderer->Looks().Count());
    state.counters["look_kb"] = static_cast<double>(desktop.renderer->Looks().Bytes()) / 1024.0;
    state.counters["geometry_calls"] = desktop.renderer->Batch().Calls();
    if (busy) {
        state.counters["breaths_least"] = least.breaths;
        state.counters["monsters_least"] = least.monsters;
    }
    state.SetLabel(desktop.Name());
    // A picture of the field as benchmarked, to look at.
    if (const char* shot = std::getenv("EW_BENCH_SHOT"); shot && *shot) {
        std::string why;
        if (desktop.renderer->UseFrame(1, &why)) {
            desktop.renderer->Draw(game);
            desktop.renderer->SavePicture(
                std::string(shot) + (reward ? "-reward-" : busy ? "-busy-" : "-start-") + desktop.Name() + ".png", false,
                &why);
        }
    }
    ew::ResetLogSink();
}

void BM_StartOfPlay_Software(benchmark::State& s) { RunFrames(s, false, false); }
void BM_StartOfPlay_Accelerated(benchmark::State& s) { RunFrames(s, true, false); }
void BM_BusyField_Software(benchmark::State& s) { RunFrames(s, false, true); }
void BM_BusyField_Accelerated(benchmark::State& s) { RunFrames(s, true, true); }
void BM_BusyReward_Software(benchmark::State& s) { RunFrames(s, false, true, true); }
void BM_BusyReward_Accelerated(benchmark::State& s) { RunFrames(s, true, true, true); }

// Enough frames for a p99 that is more than the one worst frame.
constexpr int kFrames = 800;
BENCHMARK(BM_StartOfPlay_Software)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartOfPlay_Accelerated)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyField_Software)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyField_Accelerated)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyReward_Software)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyReward_Accelerated)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
