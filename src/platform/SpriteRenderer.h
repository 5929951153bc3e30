#pragma once
#include <string>

#include "platform/Object.h"

namespace ew {

// Draws a named look at its object's place in the world. The renderer knows
// how to draw the game's looks from data; an unknown name is a plain shape.
class SpriteRenderer : public Component {
public:
    enum class Shape { Box, Ellipse, Triangle, RoundedBox };
    std::string sprite;
    Shape shape = Shape::Box;
    Vec2 size{1, 1};  // world units
    Color color = Color::White();
    Color outline = Color::Black();
    int sortingLayer = 0;
    int order = 0;
    bool flipX = false;
    bool visible = true;
    // Above 0: it rolls forward a turn per this many seconds of the state the
    // Animator on its object or above is in (a spinning breath).
    float spinSeconds = 0;
};

}  // namespace ew
