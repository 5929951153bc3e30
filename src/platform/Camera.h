#pragma once
#include "platform/Object.h"

namespace ew {

// Orthographic camera looking at the battlefield. `orthographicSize` is half
// the visible height in world units; the width follows the aspect ratio.
class Camera : public Component {
public:
    float orthographicSize = 5.0f;
    float aspect = 16.0f / 9.0f;

    float HalfWidth() const { return orthographicSize * aspect; }
    // (0,0) lower-left, (1,1) upper-right of the view.
    Vec2 WorldToViewportPoint(Vec2 world) const;
    Vec2 ViewportToWorldPoint(Vec2 viewport) const;
    // Reference-canvas pixels (1280x720, origin lower-left).
    Vec2 WorldToCanvas(Vec2 world) const;
    Vec2 CanvasToWorld(Vec2 canvas) const;
};

}  // namespace ew
