#pragma once
#include <string>

#include "platform/WorldText.h"

namespace ew {

// A number that pops up in the world (damage, damage over time, loot) and
// rises as it fades; the renderer draws it.
class FloatingText : public WorldText {
public:
    void Show(Vec2 worldPos, std::string t, Style s);
    void Update() override;
};

}  // namespace ew
