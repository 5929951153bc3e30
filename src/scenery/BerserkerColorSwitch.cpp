/*
 * Steps the sprite's colour through a fixed or given list, one entry per call, remembering the
 * index used last.
 */
#include "scenery/BerserkerColorSwitch.h"

#include "platform/Game.h"
#include "platform/SpriteRenderer.h"

namespace ew {

BerserkerColorSwitch::BerserkerColorSwitch()
    : _m_colors{{220, 40, 40, 90}, {240, 110, 30, 90}, {200, 30, 120, 90}} {}

void BerserkerColorSwitch::MoveToNextColor() {
    if (_m_colors.empty()) return;
    // With three colours, starting from -1, the indices run 0, 1, 2, 0.
    _lastUsedColorIndex = _lastUsedColorIndex + 1 >= static_cast<int>(_m_colors.size()) ? 0 : _lastUsedColorIndex + 1;
    if (!_mySR) _mySR = gameObject().GetComponent<SpriteRenderer>();
    if (_mySR) _mySR->color = _m_colors[static_cast<std::size_t>(_lastUsedColorIndex)];
}

}  // namespace ew
