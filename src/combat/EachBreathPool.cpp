/*
 * Builds a fixed set of breaths up front and lends them out by their active state alone, with no
 * separate list of free ones. Create makes the inactive breaths, Init must then give them their
 * stat blocks before any is fired, and a breath that deactivates itself is free again.
 */
#include "combat/EachBreathPool.h"

#include <algorithm>

#include "combat/BreathMove.h"
#include "platform/Game.h"
#include "platform/SpriteRenderer.h"
#include "platform/Trace.h"

namespace ew {

EachBreathPool& EachBreathPool::Create(GameObject& parent, std::vector<BreathProperty> paths, int size,
                                       const char* tag) {
    Game& game = parent.game();
    GameObject& obj = game.CreateObject("BreathPool_" + std::to_string(parent.Children().size()), &parent);
    auto& pool = obj.AddComponent<EachBreathPool>();
    // Must be read before the paths are moved into the pool on the next line, which leaves the
    // argument without its contents.
    const bool parabolic = !paths.empty() && FliesOnParabola(paths.front());
    pool._arr_BreathProperty = std::move(paths);
    for (int i = 0; i < size; ++i)
        pool._arr_BreathMove.push_back(BreathMove::CreatePooled(game, &obj, parabolic, tag).GetComponent<BreathMove>());
    return pool;
}

void EachBreathPool::Init(const StatMonitor* skillStatMonitor, const StatMonitor* socketStatMonitor,
                          const StatMonitor* petStatMonitor) {
    int order = FIRST_DRAWING_ORDER;
    for (BreathMove* b : _arr_BreathMove) {
        b->R_skillStatMonitor = skillStatMonitor;
        b->R_socketStatMonitor = socketStatMonitor;
        b->R_petStatMonitor = petStatMonitor;
        // Body and glow share one order so that no other breath of the pool is drawn between them;
        // three breaths get -4, -5 and -6.
        if (b->srBreath00) b->srBreath00->order = order;
        if (b->srBreath01) b->srBreath01->order = order;
        --order;
    }
}

bool EachBreathPool::DoesThisContain(BreathProperty breathProperty) const {
    return std::find(_arr_BreathProperty.begin(), _arr_BreathProperty.end(), breathProperty) !=
           _arr_BreathProperty.end();
}

// Does not reserve the breath: until the caller activates it, the next call returns the same one.
BreathMove* EachBreathPool::SelectAvailableBreath() const {
    for (BreathMove* b : _arr_BreathMove)
        if (!b->gameObject().ActiveSelf()) return b;
    Trace::Msg("No more breath is available in the pool");
    return nullptr;
}

void EachBreathPool::DeactivateAllBreaths() {
    for (BreathMove* b : _arr_BreathMove)
        if (b->gameObject().ActiveSelf()) b->Deactivate();
}

int EachBreathPool::InFlightCount() const {
    return static_cast<int>(std::count_if(_arr_BreathMove.begin(), _arr_BreathMove.end(),
                                          [](BreathMove* b) { return b->gameObject().ActiveSelf(); }));
}

}  // namespace ew
