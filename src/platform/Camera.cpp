/*
 * Maps world positions to viewport and canvas and back, relative to the object's world position;
 * the canvas pair only scales the viewport pair.
 */
#include "platform/Camera.h"

#include "platform/UI.h"

namespace ew {

Vec2 Camera::WorldToViewportPoint(Vec2 w) const {
    Vec2 c = gameObject().WorldPosition();
    // With size 5 and the camera at y 0, world y 2.5 gives 2.5 / 10 + 0.5 = 0.75.
    return {(w.x - c.x) / (2 * HalfWidth()) + 0.5f, (w.y - c.y) / (2 * orthographicSize) + 0.5f};
}

Vec2 Camera::ViewportToWorldPoint(Vec2 v) const {
    Vec2 c = gameObject().WorldPosition();
    return {c.x + (v.x - 0.5f) * 2 * HalfWidth(), c.y + (v.y - 0.5f) * 2 * orthographicSize};
}

Vec2 Camera::WorldToCanvas(Vec2 w) const {
    Vec2 v = WorldToViewportPoint(w);
    return {v.x * kCanvasWidth, v.y * kCanvasHeight};
}

Vec2 Camera::CanvasToWorld(Vec2 c) const { return ViewportToWorldPoint({c.x / kCanvasWidth, c.y / kCanvasHeight}); }

}  // namespace ew
