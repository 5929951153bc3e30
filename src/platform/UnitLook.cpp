/*
 * Turns the Animator's current state into a pose with its timing, by looking the state's name up
 * among those SetPose recorded.
 */
#include "platform/UnitLook.h"

#include "platform/Animator.h"

namespace ew {

std::optional<UnitLook::PoseNow> UnitLook::CurrentPose() const {
    const auto* anim = gameObject().GetComponent<Animator>();
    if (!anim) return std::nullopt;
    auto it = _poses.find(anim->CurrentState());
    return PoseNow{it != _poses.end() ? it->second : Pose::Idle, anim->StateTime(), anim->CurrentStateDuration()};
}

}  // namespace ew
