#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/Object.h"

namespace ew {

// A one-shot effect the renderer plays at its object's place (a hit flash, a
// death puff): shown from the start to the end of the states of the Animator
// on the same object that the game shows it during, and not at all between.
class EffectLook : public Component {
public:
    enum class Kind { Hit, Death };
    Kind kind = Kind::Hit;

    void ShowDuring(std::string animatorState) { _showingStates.push_back(std::move(animatorState)); }
    // How far (0..1) it is through the state it shows in; nothing while it
    // is not shown.
    std::optional<float> Progress() const;

private:
    std::vector<std::string> _showingStates;
};

}  // namespace ew
