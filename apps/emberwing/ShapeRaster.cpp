/*
 * Fills polygons into a width by height picture held as two parallel buffers: four colour bytes
 * per pixel, and one byte saying how much of that pixel is lit ink. Filling runs row by row, finds
 * where the outline crosses the row's centre line and blends the spans between crossings into both
 * buffers, so they must stay in step. The read side then packs the buffers into 32-bit pixels, the
 * picture itself or its white flash overlay. Fills land in call order, so later shapes cover
 * earlier ones.
 */
#include "ShapeRaster.h"

#include <algorithm>
#include <cmath>

namespace ew {

// Negative sizes become 0, which leaves both buffers empty; otherwise the picture starts fully
// transparent and unlit.
ShapeRaster::ShapeRaster(int width, int height, Vec2 origin)
    : _w(std::max(0, width)),
      _h(std::max(0, height)),
      _origin(origin),
      _rgba(static_cast<std::size_t>(_w) * _h * 4, 0),
      _lit(static_cast<std::size_t>(_w) * _h, 0) {}

void ShapeRaster::Fill(const Polygon& poly, Color c, bool lit) {
    if (poly.size() < 3 || c.a == 0 || _w == 0 || _h == 0) return;
    float minY = poly[0].y, maxY = poly[0].y;
    for (Vec2 p : poly) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // A cautious row range, clipped to the picture. It may take in a row the shape misses; such a
    // row finds no crossings and fills nothing.
    const int y0 = std::max(0, static_cast<int>(std::floor(minY - _origin.y - 0.5f)));
    const int y1 = std::min(_h - 1, static_cast<int>(std::ceil(maxY - _origin.y)));
    const unsigned sa = c.a, keep = 255 - sa;
    std::vector<float> xs;
    for (int y = y0; y <= y1; ++y) {
        const float yc = static_cast<float>(y) + 0.5f + _origin.y;
        xs.clear();
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
            // Half-open in y, so a corner on the scan line is crossed once.
            if ((a.y <= yc) != (b.y <= yc)) xs.push_back(a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        // Crossings come in edge order, so they are sorted before being read in pairs: enter at
        // xs[k], leave at xs[k + 1]. A concave shape can give several pairs on one row.
        std::sort(xs.begin(), xs.end());
        for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
            // Pixels whose centre lies in [xs[k], xs[k+1]).
            const int x0 = std::max(0, static_cast<int>(std::ceil(xs[k] - _origin.x - 0.5f)));
            // With origin 0, a span from 2.5 to 4.5 gives x0 = 2 and x1 = 4, so pixels 2 and 3 are
            // filled. Two shapes sharing that edge at 4.5 do not both blend pixel 4.
            const int x1 = std::min(_w, static_cast<int>(std::ceil(xs[k + 1] - _origin.x - 0.5f)));
            for (int x = x0; x < x1; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * _w + x;
                std::uint8_t* d = &_rgba[at * 4];
                std::uint8_t& l = _lit[at];
                if (sa == 255) {
                    d[0] = c.r, d[1] = c.g, d[2] = c.b, d[3] = 255;
                    l = lit ? 255 : 0;
                    continue;
                }
                // Straight-alpha "over": what blending each shape on screen in
                // turn would have left, whatever lies under the picture.
                const unsigned da = d[3];
                // Alpha 128 over an empty pixel gives 32640, stored as 128 with the source colour
                // unchanged. Over an opaque pixel it gives 128 * 255 + 255 * 127 = 65025, which is
                // 255 again.
                const unsigned outA = sa * 255 + da * keep;  // 255 x the new alpha
                if (outA == 0) continue;
                auto mix = [&](std::uint8_t src, std::uint8_t dst) {
                    return static_cast<std::uint8_t>((src * sa * 255 + dst * da * keep + outA / 2) / outA);
                };
                d[0] = mix(c.r, d[0]);
                d[1] = mix(c.g, d[1]);
                d[2] = mix(c.b, d[2]);
                d[3] = static_cast<std::uint8_t>((outA + 127) / 255);
                l = static_cast<std::uint8_t>(((lit ? sa * 255 : 0) + l * keep + 127) / 255);
            }
        }
    }
}

Color ShapeRaster::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= _w || y >= _h) return {0, 0, 0, 0};
    const std::uint8_t* p = &_rgba[(static_cast<std::size_t>(y) * _w + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

std::vector<std::uint32_t> ShapeRaster::Pixels() const {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(_w) * _h);
    auto packed = [](const std::uint8_t* p, std::uint8_t alpha) {
        return (std::uint32_t{alpha} << 24) | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    };
    for (int y = 0; y < _h; ++y)
        for (int x = 0; x < _w; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * _w + x;
            const std::uint8_t* p = &_rgba[at * 4];
            if (p[3] > 0) {
                out[at] = packed(p, p[3]);
                continue;
            }
            // Left, right, above, below: the first inked neighbour wins. Colours are read from
            // _rgba and not from `out`, so the bleed is one pixel wide.
            const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
            for (int k = 0; k < 4; ++k)
                if (nx[k] >= 0 && ny[k] >= 0 && nx[k] < _w && ny[k] < _h) {
                    const std::uint8_t* n = &_rgba[(static_cast<std::size_t>(ny[k]) * _w + nx[k]) * 4];
                    if (n[3] > 0) {
                        out[at] = packed(n, 0);
                        break;
                    }
                }
        }
    return out;
}

std::vector<std::uint32_t> ShapeRaster::FlashPixels() const {
    std::vector<std::uint32_t> out(_lit.size());
    for (std::size_t i = 0; i < _lit.size(); ++i) out[i] = (std::uint32_t{_lit[i]} << 24) | 0x00FFFFFFu;
    return out;
}

}  // namespace ew
