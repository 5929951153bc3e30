#include "combat/PlayerHealth.h"

#include "platform/Game.h"
#include "platform/Trace.h"

namespace ew {

PlayerHealth* PlayerHealth::Instance() { return InstanceOf<PlayerHealth>(); }

void PlayerHealth::OnHit(GameObject& breath, Vec2, Vec2) {
    ++_hitsTaken;
    Trace::Msg("placeholder player health: hit by {} ignored", breath.Name());
}

}  // namespace ew
