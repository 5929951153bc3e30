#pragma once
#include <vector>

#include "platform/Math.h"

namespace ew {

// A touch that began this frame, in reference-canvas pixels (1280x720, origin
// lower-left). `overUI` is set when a UI element took it.
struct Touch {
    Vec2 position;
    bool overUI = false;
};

// Input queued by the host (desktop window or simulator) and delivered at the
// start of the next frame.
class Input {
public:
    void QueueTouch(Vec2 canvasPosition) { _queuedTouches.push_back({canvasPosition, false}); }
    void QueueBackKeyReleased() { _queuedBack = true; }
    void QueueAppPause(bool paused) { _queuedPause.push_back(paused); }

    // Touches that began this frame (after UI dispatch).
    const std::vector<Touch>& Touches() const { return _touches; }
    int TouchCount() const { return static_cast<int>(_touches.size()); }
    // Touches of this frame that no UI element took: presses on the battlefield.
    int FieldTouchCount() const;
    bool BackKeyReleased() const { return _back; }

private:
    friend class Game;
    std::vector<Touch> _queuedTouches, _touches;
    std::vector<bool> _queuedPause;
    bool _queuedBack = false, _back = false;
};

}  // namespace ew
