#include "platform/EffectLook.h"

#include <algorithm>

#include "platform/Animator.h"

namespace ew {

std::optional<float> EffectLook::Progress() const {
    const auto* anim = gameObject().GetComponent<Animator>();
    if (!anim || std::find(_showingStates.begin(), _showingStates.end(), anim->CurrentState()) == _showingStates.end())
        return std::nullopt;
    // A state without a length has nothing to play through.
    const float seconds = anim->CurrentStateDuration();
    if (seconds <= 0) return std::nullopt;
    return anim->StateTime() / seconds;
}

}  // namespace ew
