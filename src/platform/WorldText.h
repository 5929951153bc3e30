#pragma once
#include <string>

#include "platform/Object.h"

namespace ew {

// Text that pops up in the world (a damage or loot number); the renderer
// writes it in its style's ink where the game put it and fades it out toward
// the end of its life. The game moves it: loot rises, damage stacks under
// its target's health bar.
class WorldText : public Component {
public:
    enum class Style { Damage, Critical, DoT, Coin, Jewel };
    std::string text;
    Style style = Style::Damage;
    float age = 0, lifetime = 0.8f;  // seconds
    // Older numbers of a stack step back: the renderer multiplies its own fade by this.
    float fade = 1;

    // How tall a line of the style is drawn, in world units at the playfield's
    // zoom (72 canvas pixels a unit): what a stack of numbers leaves room for.
    static constexpr float Height(Style s) {
        switch (s) {
            case Style::Critical: return 0.6f;
            case Style::DoT: return 0.4f;
            default: return 0.43f;
        }
    }
};

}  // namespace ew
