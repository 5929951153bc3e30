/*
 * Starts asynchronous scene loads one at a time and records in a per-Game slot which loader
 * Instance() returns.
 */
#include "core/ScnLoader.h"

#include "platform/Trace.h"

namespace ew {
namespace {
// Self-registered per Game rather than searched for.
struct ScnLoaderSlot {
    Ref<ScnLoader> first;
};
}  // namespace

ScnLoader* ScnLoader::Instance() { return Game::Current().Singleton<ScnLoaderSlot>().first.Get(); }

void ScnLoader::Awake() {
    auto& slot = game().Singleton<ScnLoaderSlot>();
    if (slot.first && slot.first.Get() != this) {
        Trace::Warning("Something weird happens. second singleton created!!!");
        // The later loader stays alive but unregistered, so Instance() keeps returning the first.
        return;
    }
    slot.first = Ref<ScnLoader>(this);
}


void ScnLoader::MoveScene(const std::string& targetScn) {
    // A request made while a load handle is held is dropped, not queued.
    if (_corout_load) return;
    _corout_load = StartRoutine(LoadAsync(targetScn));
}

// The name is taken by value because the routine outlives the MoveScene call that passed it.
Routine ScnLoader::LoadAsync(std::string targetScn) {
    auto op = game().LoadSceneAsync(targetScn);
    if (txt_Loading) txt_Loading->gameObject().SetActive(false);
    while (!op->isDone) co_await NextFrame();
}

}  // namespace ew
