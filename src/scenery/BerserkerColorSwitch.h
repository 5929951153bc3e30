#pragma once
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

namespace ew {

class SpriteRenderer;

// Gives the berserker's tint the next colour of its list each time it is shown,
// so that one rage does not look like the last.
class BerserkerColorSwitch : public Component {
public:
    BerserkerColorSwitch();
    explicit BerserkerColorSwitch(std::vector<Color> colors) : _m_colors(std::move(colors)) {}

    void OnEnable() override { MoveToNextColor(); }
    // The next colour, wrapping to the first after the last; painted on the
    // sprite when the object has one.
    void MoveToNextColor();
    int LastUsedColorIndex() const { return _lastUsedColorIndex; }
    const std::vector<Color>& Colors() const { return _m_colors; }

private:
    std::vector<Color> _m_colors;
    SpriteRenderer* _mySR = nullptr;
    int _lastUsedColorIndex = -1;
};

}  // namespace ew
