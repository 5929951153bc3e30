#pragma once
// A small picture that a look's flat shapes are filled into once, so the look
// can then be shown as one texture. Pixels carry straight (not premultiplied)
// alpha, as SDL's blending expects, and see-through shapes that overlap (a
// breath's glow rings) add up as they did when each was blended on screen.
// No SDL here: the picture is plain memory that tests can read.
#include <cstdint>
#include <vector>

#include "Geometry.h"

namespace ew {

class ShapeRaster {
public:
    // `origin` is the pixel, relative to the shapes' coordinates, at the
    // picture's top-left corner.
    ShapeRaster(int width, int height, Vec2 origin = {});

    int Width() const { return _w; }
    int Height() const { return _h; }

    // Fills a simple polygon given in pixels (y down): every pixel whose centre
    // lies inside takes `color` over what is there, as the screen's own
    // triangle fill would. `lit` ink whitens when the look flashes (fills do,
    // outlines do not).
    void Fill(const Polygon& polygon, Color color, bool lit = true);

    Color At(int x, int y) const;
    // ARGB8888 rows, top first. Transparent pixels take the colour of an inked
    // neighbour, so a filtered edge fades out in its own colour, not in black.
    std::vector<std::uint32_t> Pixels() const;
    // White, as opaque as the lit ink on top: drawn over the look with the
    // flash's strength, it moves the fills toward white and leaves the outlines.
    std::vector<std::uint32_t> FlashPixels() const;

private:
    int _w, _h;
    Vec2 _origin;
    std::vector<std::uint8_t> _rgba;  // straight alpha
    std::vector<std::uint8_t> _lit;   // how much of each pixel is lit ink
};

}  // namespace ew
