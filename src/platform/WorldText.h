#pragma once
#include <string>

#include "platform/Object.h"

namespace ew {

// Text that pops up in the world (a damage or loot number) and rises as it
// fades; the renderer writes it in its style's ink and fades it out toward
// the end of its life.
class WorldText : public Component {
public:
    enum class Style { Damage, Critical, DoT, Coin, Jewel };
    std::string text;
    Style style = Style::Damage;
    float age = 0, lifetime = 0.8f;  // seconds
};

}  // namespace ew
