#pragma once
#include <string>

#include "platform/Object.h"

namespace ew {

// A number that pops up in the world (damage, damage over time, loot) and
// rises as it fades; the renderer draws it.
class FloatingText : public Component {
public:
    enum class Style { Damage, Critical, DoT, Coin, Jewel };
    std::string text;
    Style style = Style::Damage;
    float age = 0, lifetime = 0.8f;
    void Show(Vec2 worldPos, std::string t, Style s);
    void Update() override;
};

}  // namespace ew
