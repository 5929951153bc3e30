#pragma once
// The looks the renderer knows, as flat parts in a unit box (-0.5..0.5 both
// ways, y up, facing right). The renderer stretches the box to the unit's
// size, mirrors it when the unit faces left and outlines each part.
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace ew {

struct LookPart {
    enum class Kind { Ellipse, Polygon, RoundedBox };
    Kind kind = Kind::Ellipse;
    Rect box;                  // Ellipse and RoundedBox
    std::vector<Vec2> points;  // Polygon, convex
    Color color;
    bool outlined = true;
};

// A SpriteRenderer's named look, back to front; empty when the name is not
// one the renderer knows (the sprite is then its plain shape).
std::vector<LookPart> LookForSprite(std::string_view sprite, Color color);

// An authored unit's look from its body family and its three colours (body,
// secondary, accent). An unknown family still gets a creature with eyes.
std::vector<LookPart> LookForBody(std::string_view family, const Color (&colors)[3]);

// How an animated unit is moved and tinted this frame, from its animator's
// state: an idle bob, a lunge on fire, a push back when blown, a white flash
// on hit, a fade on death.
struct LookMotion {
    Vec2 offset;          // fractions of the unit's size; x is forward
    float rotation = 0;   // degrees, counter-clockwise (as if facing right)
    float flash = 0;      // 0..1 toward white
    float opacity = 1;    // 0..1
};
// `stateTime` and `duration` are the animator's time in its state and that
// state's length (0: a loop); `clock` is the game clock, `phase` keeps units
// from bobbing in step.
LookMotion MotionFor(std::string_view state, float stateTime, float duration, double clock, float phase);

// `c` moved toward white (amount > 0) or black (amount < 0) by |amount| in 0..1.
Color Shade(Color c, float amount);

}  // namespace ew
