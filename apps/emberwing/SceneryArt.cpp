/*
 * Paints the game's backgrounds, screen filters and overlays from plain shapes, with no image
 * files. A sprite name becomes a Piece through PieceForSprite, and Paint makes a raster for it and
 * hands a Painter to the function that matches the piece's kind and type. Those functions work in
 * a fixed canvas of 1280 by 720 with y pointing up, and the Painter scales and flips each point on
 * its way to the raster. Shapes are laid back to front, so the order of calls within a scene is
 * part of the picture. Scattered details come from seeded generators local to each function, so
 * one scene cannot disturb another.
 */
#include "SceneryArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "Geometry.h"

namespace ew::scenery {
namespace {

// Every coordinate in the scenes is in these units. A raster at scale 0.5 is 640 by 360, yet the
// scenes' numbers stay the same.
constexpr float kW = 1280, kH = 720;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr Color kNone{0, 0, 0, 0};  // no fill: an outline alone

// These three lists feed AllPieces. A new wallpaper also needs its case in PaintWallpaper, or it
// would be painted as the black one.
constexpr WallpaperType kWallpapers[] = {
    WallpaperType::Black,  WallpaperType::House,  WallpaperType::School, WallpaperType::Mountain, WallpaperType::Desert,
    WallpaperType::Forest, WallpaperType::Beach,  WallpaperType::Artic,  WallpaperType::Volcano,  WallpaperType::Temple,
    WallpaperType::Shrine, WallpaperType::Arena,  WallpaperType::TimeRoom};
// NoFilter is left out, as PieceForSprite refuses it too.
constexpr FilterType kFilters[] = {FilterType::Dark,         FilterType::Berserker,   FilterType::Saturation_Evolution,
                                   FilterType::Saturation_GetSkin, FilterType::Castle, FilterType::BossWarning,
                                   FilterType::ImpossibleIsNothing, FilterType::PvpWin, FilterType::PvpLose};
constexpr OverDrawType kOverDraws[] = {OverDrawType::Crack, OverDrawType::Princess};

// The casts wrap modulo 256 and do not clamp, so 256 would come out as 0. Callers have to stay
// within 0 to 255.
Color Rgb(int r, int g, int b, int a = 255) {
    return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b),
            static_cast<std::uint8_t>(a)};
}
// Blends all four channels, alpha included, and rounds to the nearest value. `t` has to lie in 0
// to 1, since a result outside the byte range would wrap.
Color Mix(Color a, Color b, float t) {
    auto m = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - x) * t));
    };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}
// Darker (f < 1) or lighter toward white (f > 1), as the looks' outlines and highlights are.
Color Shade(Color c, float f) {
    // Up to 1 the factor multiplies: 200 at 0.55 gives 110. Above 1 the excess is the share of the
    // way to white: 100 at 1.25 moves a quarter of the remaining 155 and gives 139. Alpha is kept
    // in both cases.
    if (f <= 1) return Rgb(std::lround(c.r * f), std::lround(c.g * f), std::lround(c.b * f), c.a);
    return Mix(c, Rgb(255, 255, 255, c.a), std::min(1.0f, f - 1));
}
// Replaces the alpha; it does not scale the one the colour had.
Color Alpha(Color c, int a) {
    c.a = static_cast<std::uint8_t>(std::clamp(a, 0, 255));
    return c;
}

// The same scattering every time the picture is painted.
struct Scatter {
    std::uint32_t state;
    float Next() {
        // Unsigned arithmetic wraps at 32 bits by definition, so a seed gives the same sequence on
        // every platform. The upper 24 bits fit a float exactly, which keeps the result below 1.
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
    // Uses up one number of the sequence. An extra call in the middle of a scene therefore shifts
    // everything scattered after it.
    float In(float a, float b) { return a + (b - a) * Next(); }
};

// Positive degrees turn anticlockwise, as y points up: (1, 0) turned by 90 about the origin lands
// on (0, 1). The polygon is taken by value, so the caller's own is not changed.
Polygon Rotated(Polygon p, Vec2 around, float degrees) {
    const float c = std::cos(degrees * kPi / 180), s = std::sin(degrees * kPi / 180);
    for (Vec2& v : p) {
        const Vec2 d{v.x - around.x, v.y - around.y};
        v = {around.x + d.x * c - d.y * s, around.y + d.x * s + d.y * c};
    }
    return p;
}

// Paints in canvas pixels (origin lower-left, y up) onto a raster of the
// whole canvas at `s` pixels each; curves are made at the raster's size.
class Painter {
public:
    // Keeps a reference, so the raster has to outlive the painter.
    Painter(ShapeRaster& raster, float s) : _r(raster), _s(s) {}

    // Rasters count rows downward, hence the flip: at scale 0.5 the canvas origin lands on row 360
    // and the canvas top on row 0.
    Vec2 Px(Vec2 p) const { return {p.x * _s, (kH - p.y) * _s}; }
    Polygon Px(const Polygon& p) const {
        Polygon out;
        out.reserve(p.size());
        for (Vec2 v : p) out.push_back(Px(v));
        return out;
    }

    void Fill(const Polygon& canvas, Color c) { _r.Fill(Px(canvas), c); }
    void Outline(const Polygon& canvas, Color c, float thick) {
        // Skipping here lets callers pass an empty colour with a thickness of 0 when they want a
        // fill alone.
        if (thick <= 0 || c.a == 0) return;
        // The points are converted first, so the thickness must be scaled by hand; it then keeps
        // its proportion to the picture at every size. The result is read as groups of four
        // corners.
        const std::vector<Vec2> quads = OutlineQuads(Px(canvas), thick * _s);
        for (std::size_t i = 0; i + 3 < quads.size(); i += 4) _r.Fill({quads[i], quads[i + 1], quads[i + 2], quads[i + 3]}, c);
    }
    void Shape(const Polygon& canvas, Color fill, Color outline, float thick = 3) {
        // The fill goes first, so the line lies on top of its edge and keeps its full width.
        Fill(canvas, fill);
        Outline(canvas, outline, thick);
    }
    // Without an outline colour, the line is the fill darkened to 55 percent.
    void Shape(const Polygon& canvas, Color fill) { Shape(canvas, fill, Shade(fill, 0.55f)); }
    void Box(Rect r, Color fill, Color outline, float radius = 0, float thick = 3) {
        Shape(radius > 0 ? RoundedBoxPolygon(r, radius) : BoxPolygon(r), fill, outline, thick);
    }
    void Oval(Vec2 c, Vec2 radii, Color fill, Color outline = {}, float thick = 0) {
        // The centre is flipped as a point, while the radii are lengths and are only scaled.
        Polygon pixels = EllipsePolygon(Px(c), {radii.x * _s, radii.y * _s});
        _r.Fill(pixels, fill);
        if (thick > 0 && outline.a > 0) {
            const std::vector<Vec2> quads = OutlineQuads(pixels, thick * _s);
            for (std::size_t i = 0; i + 3 < quads.size(); i += 4)
                _r.Fill({quads[i], quads[i + 1], quads[i + 2], quads[i + 3]}, outline);
        }
    }
    // Round shapes that read as one: every outline first, then every fill (a
    // tree's crown, a cloud).
    void Blob(const std::vector<std::array<float, 3>>& circles, Color fill, Color outline, float thick = 3) {
        // Each entry is x, y and radius. The rims are circles larger by `thick`, and the fills
        // that follow cover them wherever parts overlap, so a line shows only round the joined
        // shape.
        for (const auto& c : circles) Oval({c[0], c[1]}, {c[2] + thick, c[2] + thick}, outline);
        for (const auto& c : circles) Oval({c[0], c[1]}, {c[2], c[2]}, fill);
        // A soft highlight on the upper left of each part.
        for (const auto& c : circles)
            Oval({c[0] - c[2] * 0.3f, c[1] + c[2] * 0.3f}, {c[2] * 0.45f, c[2] * 0.35f}, Alpha(Shade(fill, 1.35f), 110));
    }
    // Rows of colour from `bottom` at y0 to `top` at y1, pixel row by pixel row.
    void Gradient(float y0, float y1, Color bottom, Color top, float x0 = 0, float x1 = kW) {
        // About one band per raster row: 570 canvas pixels at scale 0.5 make 285 bands. The
        // minimum of 1 keeps a very thin strip from vanishing.
        const int rows = std::max(1, static_cast<int>(std::ceil((y1 - y0) * _s)));
        for (int i = 0; i < rows; ++i) {
            // Sampled at the middle of the band, so a gradient of a single band gets the colour
            // halfway between and not the bottom one.
            const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(rows);
            const float ya = y0 + (y1 - y0) * static_cast<float>(i) / rows, yb = y0 + (y1 - y0) * static_cast<float>(i + 1) / rows;
            Fill(BoxPolygon({x0, ya, x1 - x0, yb - ya}), Mix(bottom, top, t));
        }
    }
    // A soft frame of `c` growing toward the edges: rings of the canvas with an
    // oval hole, the holes narrowing.
    void Vignette(Color c, float reach, int rings = 14) {
        // The alpha is shared out among the layers: 200 over 14 rings gives each 14. The minimum
        // of 1 keeps a faint colour from dividing down to nothing.
        const int each = std::max(1, c.a / rings);
        for (int i = 0; i < rings; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(rings);  // 0: the largest hole
            // At i = 0 the hole is about 998 by 605 in radius and encloses even the canvas
            // corners, so that ring colours nothing visible. With a reach of 0.5 the last hole has
            // shrunk to about 571 by 344.
            const float grow = 1.0f - reach * t;
            Fill(FrameWithHole({kW / 2, kH / 2}, {kW * 0.72f * grow + kW * 0.06f, kH * 0.78f * grow + kH * 0.06f}),
                 Alpha(c, each));
        }
    }
    // The canvas with an oval cut out: one polygon, the hole joined to the
    // edge by a seam that the even-odd fill cancels.
    static Polygon FrameWithHole(Vec2 c, Vec2 radii) {
        Polygon p{{-10, -10}, {kW + 10, -10}, {kW + 10, kH + 10}, {-10, kH + 10}, {-10, c.y}};
        const int n = 64;
        p.push_back({c.x - radii.x, c.y});
        for (int i = 1; i < n; ++i) {
            const float a = kPi - 2 * kPi * static_cast<float>(i) / n;  // the other way round
            p.push_back({c.x + radii.x * std::cos(a), c.y + radii.y * std::sin(a)});
        }
        p.push_back({c.x - radii.x, c.y});
        return p;
    }
    // Land from the bottom of the canvas up to a rolling line near `base`.
    static Polygon Ridge(float base, float amp, float freq, float phase, float x0 = -20, float x1 = kW + 20) {
        // Goes along the bottom from right to left, then back along the ridge line from left to
        // right, and closes down the right side.
        Polygon p{{x1, -20}, {x0, -20}};
        // At the default width the points end at 1292, because 1320 is no multiple of 16. That is
        // still past the right edge, so the slanted closing side is out of sight.
        for (float x = x0; x <= x1 + 0.1f; x += 16) {
            // The weights 0.6 and 0.4 add up to 1, so the line stays within `amp` of `base`.
            // Callers can count on that when a ridge has to hide something.
            const float y = base + amp * (0.6f * std::sin(x * freq + phase) + 0.4f * std::sin(x * freq * 2.3f + phase * 1.7f));
            p.push_back({x, y});
        }
        return p;
    }

private:
    ShapeRaster& _r;
    float _s;
};

// ---- the parts the wallpapers share -----------------------------------------

void Sky(Painter& p, Color horizon, Color top, float from = 150) { p.Gradient(from, kH, horizon, top); }

// The parts reach from 1.45 sizes left of `at` to 1.5 sizes right of it, so a cloud of size 60 is
// about 177 wide before its outline.
void Cloud(Painter& p, Vec2 at, float size, Color fill = Rgb(255, 255, 255), Color line = Rgb(170, 200, 225)) {
    p.Blob({{at.x - size * 0.9f, at.y, size * 0.55f},
            {at.x, at.y + size * 0.25f, size * 0.75f},
            {at.x + size * 0.9f, at.y, size * 0.6f},
            {at.x + size * 0.35f, at.y - size * 0.15f, size * 0.55f}},
           fill, line, 2.5f);
}

void Sun(Painter& p, Vec2 at, float r, Color c) {
    // Faint haloes under the disc, largest first. For a radius of 44 they measure 116, 98, 80 and
    // 62, and their overlap makes the glow stronger toward the sun.
    for (int i = 4; i >= 1; --i) p.Oval(at, {r + 18.0f * i, r + 18.0f * i}, Alpha(c, 26));
    p.Oval(at, {r, r}, c, Shade(c, 0.85f), 3);
}

void Ground(Painter& p, Color c, float wave = 6, float phase = 0.4f) {
    // The top edge lies 14 above the ground line, give or take `wave`, so whatever was painted
    // earlier with its foot at kGroundY ends up behind the ground.
    p.Shape(Painter::Ridge(kGroundY + 14, wave, 0.006f, phase), c, Shade(c, 0.6f));
    // A lighter band where the units stand, so they read against it.
    p.Fill(Painter::Ridge(kGroundY - 40, 4, 0.01f, phase + 1), Alpha(Shade(c, 1.12f), 90));
    // Each ridge fills down to the bottom of the canvas, so this lower, darker one has to come
    // after the light band to show.
    p.Fill(Painter::Ridge(60, 5, 0.008f, phase + 2), Alpha(Shade(c, 0.85f), 120));
}

void GrassTufts(Painter& p, Color c, std::uint32_t seed) {
    Scatter r{seed};
    // Each tuft is one polygon with two tips and a dip between them; the right tip stands a tenth
    // higher than the left.
    for (int i = 0; i < 34; ++i) {
        const float x = r.In(0, kW), y = r.In(20, kGroundY - 10), h = r.In(10, 18);
        p.Shape({{x - 7, y}, {x - 3, y + h}, {x, y + 3}, {x + 3, y + h * 1.1f}, {x + 7, y}}, c, Shade(c, 0.6f), 1.5f);
    }
}

void Tree(Painter& p, float x, float groundY, float size, Color leaves) {
    // The trunk is 0.9 sizes high and the crown goes over its upper part. The whole tree stands
    // 1.8 sizes tall, about 151 for a size of 84.
    p.Box({x - size * 0.12f, groundY, size * 0.24f, size * 0.9f}, Rgb(120, 80, 50), Rgb(70, 45, 30), size * 0.08f, 2.5f);
    p.Blob({{x, groundY + size * 1.25f, size * 0.55f},
            {x - size * 0.45f, groundY + size * 0.9f, size * 0.42f},
            {x + size * 0.45f, groundY + size * 0.92f, size * 0.45f}},
           leaves, Shade(leaves, 0.5f));
}

void Pine(Painter& p, float x, float groundY, float size, Color leaves, bool snow) {
    p.Box({x - size * 0.08f, groundY, size * 0.16f, size * 0.4f}, Rgb(110, 75, 50), Rgb(60, 40, 30), 0, 2);
    for (int i = 0; i < 3; ++i) {
        // Tiers go from the bottom up, so each covers the flat top of the one below. At size 100
        // they start at 30, 68 and 106, are 62, 48 and 34 wide to each side and 60 high, and so
        // overlap by 22.
        const float base = groundY + size * (0.3f + 0.38f * i), w = size * (0.62f - 0.14f * i), h = size * 0.6f;
        const Polygon tier{{x - w, base}, {x + w, base}, {x + w * 0.12f, base + h}, {x - w * 0.12f, base + h}};
        p.Shape(tier, leaves, Shade(leaves, 0.5f), 2.5f);
        if (snow)
            p.Shape({{x - w * 0.45f, base + h * 0.5f}, {x + w * 0.45f, base + h * 0.5f}, {x + w * 0.1f, base + h},
                     {x - w * 0.1f, base + h}},
                    Rgb(245, 250, 255), Rgb(160, 190, 215), 1.5f);
    }
}

// A row of peaks from `x0` to `x1`, rounded at their tops.
Polygon Peaks(float x0, float x1, float base, const std::vector<std::pair<float, float>>& tops) {
    // The body reaches 200 below `base`, for nearer layers to cover. The tops must be listed from
    // left to right, more than 28 apart, or the outline would cross itself.
    Polygon p{{x1, base - 200}, {x0, base - 200}, {x0, base}};
    for (const auto& [x, y] : tops) {
        p.push_back({x - 14, y - 10});
        p.push_back({x, y});
        p.push_back({x + 14, y - 10});
    }
    p.push_back({x1, base});
    return p;
}

void SnowCap(Painter& p, float x, float y, float depth) {
    // The first three points repeat the shoulders that Peaks makes, 14 to the side and 10 down, so
    // a cap fits exactly on a top with the same coordinates. `depth` says how far the snow hangs
    // down.
    p.Shape({{x - 14, y - 10}, {x, y}, {x + 14, y - 10}, {x + depth * 0.9f, y - depth}, {x + depth * 0.35f, y - depth * 0.8f},
             {x, y - depth * 1.05f}, {x - depth * 0.4f, y - depth * 0.78f}, {x - depth * 0.9f, y - depth}},
            Rgb(250, 252, 255), Rgb(150, 170, 200), 2);
}

void Stars(Painter& p, std::uint32_t seed, int n, float yMin, Color c) {
    Scatter r{seed};
    for (int i = 0; i < n; ++i) {
        // The size is drawn once and used for both radii, so stars stay round.
        const float s = r.In(1.2f, 3.2f);
        p.Oval({r.In(0, kW), r.In(yMin, kH)}, {s, s}, Alpha(c, static_cast<int>(r.In(120, 255))));
    }
}

void Window(Painter& p, Rect r, Color sky) {
    // The frame is 8 larger on every side and lies under the glass. The two bars come last, so the
    // cloud passes behind them.
    p.Box({r.x - 8, r.y - 8, r.w + 16, r.h + 16}, Rgb(150, 105, 70), Rgb(85, 55, 35), 6);
    p.Gradient(r.y, r.y + r.h, Shade(sky, 1.35f), sky, r.x, r.x + r.w);
    Cloud(p, {r.x + r.w * 0.35f, r.y + r.h * 0.6f}, r.w * 0.12f);
    p.Box({r.x + r.w / 2 - 4, r.y, 8, r.h}, Rgb(150, 105, 70), Rgb(85, 55, 35), 0, 2);
    p.Box({r.x, r.y + r.h / 2 - 4, r.w, 8}, Rgb(150, 105, 70), Rgb(85, 55, 35), 0, 2);
}

void Floorboards(Painter& p, Color wood) {
    // Starts outside the canvas on three sides, so the outline shows along the top edge alone.
    p.Box({-10, -10, kW + 20, kGroundY + 40}, wood, Shade(wood, 0.55f));
    for (int row = 0; row < 4; ++row) {
        const float y = 12.0f + row * 52.0f;
        p.Fill(BoxPolygon({0, y, kW, 3}), Shade(wood, 0.7f));
        for (int i = 0; i < 7; ++i) {
            // The offset by row staggers the joints, and the remainder brings those beyond the
            // right edge back in: the last joint of the top row comes to 1521 and lands at 241.
            const float x = std::fmod(90.0f + i * 197.0f + row * 83.0f, kW);
            p.Fill(BoxPolygon({x, y, 3, 52}), Shade(wood, 0.75f));
        }
    }
    p.Fill(BoxPolygon({0, kGroundY + 24, kW, 14}), Shade(wood, 0.6f));  // the skirting
}

// ---- wallpapers -------------------------------------------------------------

void PaintBlack(Painter& p) {
    p.Gradient(0, kH, Rgb(6, 6, 10), Rgb(20, 18, 30));
    p.Vignette(Rgb(0, 0, 0, 200), 0.5f);
}

void PaintHouse(Painter& p) {
    p.Gradient(kGroundY, kH, Rgb(238, 214, 180), Rgb(250, 232, 205));
    // The stripes run down to kGroundY and past the top of the canvas; the floor painted later
    // covers their lower ends.
    for (int i = 0; i < 22; ++i) p.Fill(BoxPolygon({i * 60.0f + 20, kGroundY, 18, kH}), Rgb(232, 200, 165, 120));
    Window(p, {160, 330, 260, 250}, Rgb(110, 180, 235));
    // A picture on the wall and a lamp in the corner.
    p.Box({760, 390, 220, 160}, Rgb(190, 140, 80), Rgb(110, 75, 40), 6);
    p.Box({778, 408, 184, 124}, Rgb(150, 200, 230), Rgb(110, 75, 40), 0, 2);
    Polygon hills{{962, 408}, {778, 408}};
    // Rolling hills between 426 and 474, well inside the picture's 408 to 532. The extra 0.1 lets
    // the last step at 962 count in spite of rounding.
    for (float x = 778; x <= 962.1f; x += 8) hills.push_back({x, 450 + 16 * std::sin(x * 0.05f) + 8 * std::sin(x * 0.11f)});
    p.Fill(hills, Rgb(110, 170, 90));
    p.Oval({920, 500}, {14, 14}, Rgb(255, 235, 150));
    p.Box({1120, kGroundY + 20, 16, 260}, Rgb(120, 90, 70), Rgb(60, 40, 30), 4, 2);
    p.Shape({{1070, 460}, {1186, 460}, {1160, 540}, {1096, 540}}, Rgb(255, 225, 150), Rgb(170, 120, 60));
    p.Oval({1128, 470}, {90, 60}, Rgb(255, 230, 160, 40));
    // Has to follow the wall and the lamp: the floor reaches kGroundY + 30 and so hides the foot
    // of the lamp's stand at kGroundY + 20.
    Floorboards(p, Rgb(175, 120, 78));
    // A rug where the units stand.
    p.Oval({640, 90}, {420, 60}, Rgb(190, 80, 70), Rgb(120, 45, 45), 3);
    p.Oval({640, 90}, {360, 44}, Rgb(220, 160, 90), {}, 0);
}

void PaintSchool(Painter& p) {
    p.Gradient(kGroundY, kH, Rgb(215, 232, 210), Rgb(232, 242, 228));
    p.Box({-10, kGroundY, kW + 20, 120}, Rgb(150, 185, 150), Rgb(95, 130, 100));  // the wainscot
    // The chalkboard, a lesson on it.
    p.Box({300, 330, 620, 300}, Rgb(150, 105, 65), Rgb(85, 55, 35), 10);
    p.Box({318, 348, 584, 264}, Rgb(48, 92, 70), Rgb(30, 60, 45), 4, 2);
    // Each dash and the gap after it have random lengths, so the rows break at different places
    // like written words.
    Scatter r{7};
    for (int line = 0; line < 4; ++line)
        for (float x = 350; x < 860;) {
            const float w = r.In(30, 90);
            p.Box({x, 560.0f - line * 50, w, 7}, Rgb(235, 240, 230, 200), {}, 3, 0);
            x += w + r.In(14, 30);
        }
    // With no fill, the chalk circle leaves the board visible inside it.
    p.Oval({760, 430}, {40, 40}, kNone, Rgb(235, 240, 230, 200), 4);
    p.Box({330, 336, 560, 12}, Rgb(170, 125, 85), Rgb(85, 55, 35), 0, 2);
    Window(p, {1010, 330, 200, 260}, Rgb(120, 190, 240));
    // The clock over the board.
    p.Oval({140, 560}, {46, 46}, Rgb(250, 250, 245), Rgb(60, 60, 70), 4);
    // The long hand points straight up and the short one to the right, so the clock shows three.
    p.Fill(BoxPolygon({137, 560, 6, 34}), Rgb(60, 60, 70));
    p.Fill(BoxPolygon({140, 557, 26, 6}), Rgb(60, 60, 70));
    Floorboards(p, Rgb(196, 150, 104));
}

void PaintForest(Painter& p) {
    Sky(p, Rgb(205, 235, 250), Rgb(105, 175, 235));
    Sun(p, {1080, 600}, 44, Rgb(255, 240, 170));
    Cloud(p, {260, 610}, 60);
    Cloud(p, {760, 650}, 44);
    p.Shape(Painter::Ridge(340, 40, 0.005f, 0.3f), Rgb(160, 210, 150), Rgb(115, 165, 110));
    // Nine small trees stand on the far ridge. The nearer ridge is painted after them, and the
    // larger trees after that, which gives the depth.
    for (float x = 40; x < kW; x += 150) Tree(p, x, 290 + 20 * std::sin(x * 0.01f), 70, Rgb(96, 165, 92));
    p.Shape(Painter::Ridge(270, 26, 0.007f, 2.1f), Rgb(118, 182, 96), Rgb(70, 125, 65));
    for (float x : {120.0f, 470.0f, 830.0f, 1180.0f}) Tree(p, x, 236, 84, Rgb(70, 150, 80));
    // Haze over the distance, so the units before it stand out.
    p.Fill(BoxPolygon({-10, -10, kW + 20, kH + 20}), Rgb(215, 238, 250, 46));
    // Must stay after the haze, or the foreground would be paled along with the distance.
    // PaintMountain keeps the same order.
    Ground(p, Rgb(104, 170, 76));
    GrassTufts(p, Rgb(80, 150, 62), 11);
    Scatter r{5};
    for (int i = 0; i < 18; ++i) {
        const Vec2 at{r.In(0, kW), r.In(20, 150)};
        // Colours alternate by index and not by chance, so there are nine flowers of each.
        const Color petal = i % 2 ? Rgb(255, 240, 120) : Rgb(255, 255, 255);
        p.Oval(at, {5, 5}, petal, Shade(petal, 0.6f), 1.5f);
    }
}

void PaintMountain(Painter& p) {
    Sky(p, Rgb(215, 232, 248), Rgb(110, 160, 222));
    Cloud(p, {980, 620}, 52);
    Cloud(p, {180, 560}, 36);
    const std::vector<std::pair<float, float>> far{{160, 560}, {430, 640}, {760, 590}, {1080, 660}};
    p.Shape(Peaks(-20, kW + 20, 300, far), Rgb(128, 142, 182), Rgb(80, 90, 130));
    // One list of tops serves both the range and its caps, so they cannot drift apart. These caps
    // come before the near range, which may then hide parts of them.
    for (const auto& [x, y] : far) SnowCap(p, x, y, 70);
    const std::vector<std::pair<float, float>> near{{20, 440}, {300, 470}, {620, 430}, {930, 480}, {1250, 450}};
    p.Shape(Peaks(-20, kW + 20, 250, near), Rgb(98, 116, 146), Rgb(58, 70, 98));
    for (const auto& [x, y] : near) SnowCap(p, x, y, 36);
    p.Shape(Painter::Ridge(245, 22, 0.009f, 0.8f), Rgb(128, 176, 104), Rgb(78, 120, 70));
    for (float x : {80.0f, 260.0f, 1010.0f, 1200.0f}) Pine(p, x, 215, 90, Rgb(60, 120, 80), false);
    p.Fill(BoxPolygon({-10, -10, kW + 20, kH + 20}), Rgb(215, 232, 248, 40));
    Ground(p, Rgb(112, 158, 84), 5, 1.3f);
    Scatter r{3};
    for (int i = 0; i < 9; ++i) {
        const Vec2 at{r.In(0, kW), r.In(20, 140)};
        const float s = r.In(10, 22);
        p.Oval(at, {s * 1.4f, s}, Rgb(150, 150, 160), Rgb(80, 80, 95), 2.5f);
    }
}

void PaintDesert(Painter& p) {
    Sky(p, Rgb(255, 228, 170), Rgb(245, 170, 95));
    Sun(p, {900, 560}, 70, Rgb(255, 245, 190));
    // Each entry holds the middle, half the base width and the height, so the first pyramid spans
    // 120 to 480 and peaks at 460. The second triangle shades its right half.
    for (const auto& [x, w, h] : std::array<std::array<float, 3>, 2>{{{300, 180, 160}, {520, 120, 105}}}) {
        p.Shape({{x - w, 300}, {x + w, 300}, {x, 300 + h}}, Rgb(220, 172, 100), Rgb(150, 105, 55));
        p.Fill({{x, 300}, {x + w, 300}, {x, 300 + h}}, Rgb(190, 140, 80));
    }
    p.Shape(Painter::Ridge(300, 22, 0.006f, 0.2f), Rgb(240, 196, 120), Rgb(190, 140, 80));
    p.Shape(Painter::Ridge(245, 28, 0.005f, 2.6f), Rgb(232, 182, 104), Rgb(180, 128, 70));
    Ground(p, Rgb(238, 192, 112), 8, 0.9f);
    auto cactus = [&](float x, float y, float h) {
        const Color green = Rgb(90, 160, 90), line = Rgb(40, 90, 50);
        // The arms come before the trunk, which covers the 4 pixels by which each reaches into it
        // and hides the joins.
        p.Box({x - 28, y + h * 0.35f, 18, h * 0.35f}, green, line, 9);
        p.Box({x + 10, y + h * 0.5f, 18, h * 0.3f}, green, line, 9);
        p.Box({x - 14, y, 28, h}, green, line, 14);
        p.Fill(BoxPolygon({x - 2, y + 10, 4, h - 24}), Rgb(120, 190, 110));
    };
    cactus(120, 190, 120);
    cactus(1150, 200, 150);
    cactus(760, 250, 70);
    Scatter r{9};
    for (int i = 0; i < 7; ++i) {
        const Vec2 at{r.In(0, kW), r.In(30, 140)};
        p.Oval(at, {14, 8}, Rgb(200, 160, 110), Rgb(140, 100, 60), 2);
    }
}

void PaintBeach(Painter& p) {
    Sky(p, Rgb(210, 240, 255), Rgb(90, 180, 240), 330);
    Sun(p, {1000, 590}, 48, Rgb(255, 245, 180));
    Cloud(p, {330, 600}, 54);
    Cloud(p, {700, 660}, 36);
    // The sea reaches 332 while the sky starts at 330, so the two overlap at the horizon and leave
    // no gap. The pale strip then covers that seam.
    p.Gradient(190, 332, Rgb(40, 150, 210), Rgb(30, 100, 180));
    p.Fill(BoxPolygon({0, 328, kW, 4}), Rgb(220, 245, 255));
    Scatter r{13};
    for (int i = 0; i < 26; ++i) {
        const float x = r.In(0, kW), y = r.In(200, 320), w = r.In(24, 60);
        p.Box({x, y, w, 5}, Rgb(220, 245, 255, 170), {}, 2.5f, 0);
    }
    // The surf, then the sand.
    p.Shape(Painter::Ridge(200, 7, 0.02f, 0.6f), Rgb(235, 248, 255), Rgb(150, 200, 230), 2);
    // The sand line runs some 12 below the surf line and is painted over it, so a band of surf
    // remains along the shore. This sand stands in for the call to Ground that the other
    // landscapes make.
    p.Shape(Painter::Ridge(188, 6, 0.012f, 1.1f), Rgb(242, 222, 165), Rgb(200, 165, 105));
    p.Fill(Painter::Ridge(kGroundY - 40, 4, 0.01f, 2), Rgb(248, 232, 185, 90));
    // A palm on the left.
    Polygon trunk;
    // Up the right side and then down the left. The square of `t` bends the trunk from x = 80 at
    // the foot to 120 at the top, and its width goes from 30 down to 24.
    for (int i = 0; i <= 8; ++i) {
        const float t = static_cast<float>(i) / 8;
        trunk.push_back({80 + 40 * t * t + 12, 120 + 330 * t});
    }
    for (int i = 8; i >= 0; --i) {
        const float t = static_cast<float>(i) / 8;
        trunk.push_back({80 + 40 * t * t - 12 - 6 * (1 - t), 120 + 330 * t});
    }
    p.Shape(trunk, Rgb(170, 120, 70), Rgb(100, 65, 35));
    // Follows the same curve as the trunk; the step of 41.25 is an eighth of its height of 330.
    for (int i = 1; i < 8; ++i) p.Fill(BoxPolygon({70 + 40.0f * (i / 8.0f) * (i / 8.0f), 120 + 41.25f * i, 26, 3}), Rgb(120, 80, 45));
    for (float a : {-30.0f, 10.0f, 45.0f, 160.0f, 200.0f, 120.0f}) {
        const Vec2 top{120, 452};
        // The leaf spans from 5 left of the trunk's top to 175 right of it, so after turning about
        // that point every leaf still overlaps it there.
        Polygon leaf = EllipsePolygon({top.x + 85, top.y}, {90, 20});
        p.Shape(Rotated(leaf, top, a), Rgb(70, 160, 80), Rgb(35, 95, 50), 2.5f);
    }
    p.Oval({116, 440}, {12, 12}, Rgb(120, 80, 40), Rgb(60, 40, 20), 2);
    p.Oval({134, 436}, {11, 11}, Rgb(120, 80, 40), Rgb(60, 40, 20), 2);
    // Shells and a starfish.
    for (int i = 0; i < 8; ++i) {
        const Vec2 at{r.In(200, kW), r.In(20, 140)};
        p.Oval(at, {9, 7}, Rgb(255, 215, 200), Rgb(190, 130, 120), 1.5f);
    }
    Polygon star;
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, alternating between radii 20 and 8 and starting straight
        // up, make five arms.
        const float a = kPi / 2 + i * kPi / 5, rr = i % 2 ? 8.0f : 20.0f;
        star.push_back({1080 + rr * std::cos(a), 60 + rr * std::sin(a)});
    }
    p.Shape(star, Rgb(250, 150, 90), Rgb(170, 80, 50), 2);
}

void PaintArtic(Painter& p) {
    Sky(p, Rgb(228, 242, 252), Rgb(150, 195, 235));
    const std::vector<std::pair<float, float>> far{{140, 520}, {520, 600}, {880, 540}, {1180, 610}};
    p.Shape(Peaks(-20, kW + 20, 300, far), Rgb(200, 222, 242), Rgb(120, 158, 200));
    // A depth of 110, against 70 and 36 in PaintMountain, leaves far more of each peak white.
    for (const auto& [x, y] : far) SnowCap(p, x, y, 110);
    // Icebergs in the frozen bay.
    p.Shape({{300, 250}, {330, 340}, {380, 370}, {430, 330}, {470, 250}}, Rgb(225, 242, 252), Rgb(110, 160, 210));
    p.Shape({{800, 250}, {850, 320}, {905, 305}, {940, 250}}, Rgb(225, 242, 252), Rgb(110, 160, 210));
    p.Shape(Painter::Ridge(255, 16, 0.006f, 0.5f), Rgb(214, 234, 248), Rgb(130, 170, 210));
    for (float x : {60.0f, 200.0f, 1060.0f, 1210.0f}) Pine(p, x, 220, 100, Rgb(55, 110, 95), true);
    Ground(p, Rgb(240, 248, 255), 6, 0.7f);
    // The snow falls last, in front of the land and the trees.
    Scatter r{21};
    for (int i = 0; i < 110; ++i) {
        const float s = r.In(2, 5);
        p.Oval({r.In(0, kW), r.In(30, kH)}, {s, s}, Rgb(255, 255, 255, 230), Rgb(170, 200, 230, 200), 1);
    }
}

void PaintVolcano(Painter& p) {
    Sky(p, Rgb(170, 60, 35), Rgb(35, 12, 22));
    Stars(p, 31, 30, 520, Rgb(255, 200, 170));
    // Smoke rolling off the crater.
    p.Blob({{700, 590, 60}, {760, 640, 70}, {850, 660, 55}, {930, 690, 45}}, Rgb(70, 50, 60), Rgb(40, 25, 35));
    const Vec2 crater{640, 470};
    // The glow comes before the cone, so the mountain covers its lower part and the light seems to
    // rise from behind the crater.
    for (int i = 6; i >= 1; --i) p.Oval(crater, {90.0f + 40 * i, 50.0f + 30 * i}, Rgb(255, 120, 40, 22));
    p.Shape({{260, 175}, {560, 460}, {600, 475}, {680, 475}, {720, 460}, {1020, 175}}, Rgb(78, 46, 46), Rgb(30, 14, 20));
    p.Oval(crater, {70, 16}, Rgb(255, 170, 60), Rgb(200, 60, 30), 3);
    // Lava running down the side.
    for (const auto& [x0, x1] : std::array<std::pair<float, float>, 3>{{{610, 520}, {650, 700}, {680, 860}}}) {
        Polygon flow;
        for (int i = 0; i <= 10; ++i) {
            const float t = static_cast<float>(i) / 10;
            // Both banks share the sine, so the stream winds without pinching. It narrows from 18
            // wide at the crater to 4 at its end.
            flow.push_back({x0 + (x1 - x0) * t + 10 * std::sin(t * 9) + 7 * (1 - t), 465 - 260 * t});
        }
        for (int i = 10; i >= 0; --i) {
            const float t = static_cast<float>(i) / 10;
            flow.push_back({x0 + (x1 - x0) * t + 10 * std::sin(t * 9) - 7 * (1 - t) - 4, 465 - 260 * t});
        }
        p.Shape(flow, Rgb(255, 130, 40), Rgb(180, 50, 20), 2);
    }
    // The ridge never sinks below 211, so it hides the lava's ends at 205 and the foot of the cone
    // at 175.
    p.Shape(Painter::Ridge(235, 24, 0.01f, 1.4f), Rgb(70, 40, 44), Rgb(30, 14, 20));
    Ground(p, Rgb(88, 56, 52), 7, 2.2f);
    Scatter r{17};
    for (int i = 0; i < 8; ++i) {
        const float x = r.In(0, kW), y = r.In(20, 150), w = r.In(40, 110);
        p.Shape({{x, y}, {x + w * 0.4f, y + 6}, {x + w, y + 2}, {x + w * 0.6f, y - 4}}, Rgb(255, 140, 40), Rgb(170, 50, 20), 2);
    }
    p.Oval({1080, 80}, {130, 26}, Rgb(255, 150, 50), Rgb(170, 50, 20), 3);
    p.Oval({1080, 84}, {90, 14}, Rgb(255, 220, 120));
    for (int i = 0; i < 40; ++i) {
        const float s = r.In(2, 4.5f);
        // Red and blue are fixed and only the green varies, which takes the embers from orange to
        // yellow.
        p.Oval({r.In(0, kW), r.In(150, 650)}, {s, s}, Rgb(255, static_cast<int>(r.In(120, 210)), 60, 220));
    }
}

void PaintTemple(Painter& p) {
    p.Gradient(kGroundY, kH, Rgb(62, 52, 72), Rgb(30, 26, 40));
    // The stone blocks of the back wall.
    for (int row = 0; row < 11; ++row)
        for (int i = -1; i < 12; ++i) {
            // Every second row is shifted by half a block, and the index starts at -1 so that the
            // shift leaves no hole on the left. Blocks of 114 by 42 in cells of 120 by 48 leave
            // joints of 6.
            const float x = i * 120.0f + (row % 2) * 60, y = kGroundY + 40 + row * 48.0f;
            p.Box({x + 3, y + 3, 114, 42}, Rgb(72, 62, 84), Rgb(44, 38, 54), 6, 2);
        }
    // The dark doorway with its glyphs.
    p.Box({520, kGroundY, 240, 340}, Rgb(20, 16, 28), Rgb(120, 100, 80), 110, 6);
    for (int i = 0; i < 5; ++i) p.Oval({560.0f + i * 40, 540}, {7, 7}, Rgb(120, 220, 200, 200));
    auto torch = [&](float x, float y) {
        for (int i = 5; i >= 1; --i) p.Oval({x, y + 34}, {26.0f * i, 26.0f * i}, Rgb(255, 170, 70, 16));
        p.Box({x - 8, y - 40, 16, 50}, Rgb(120, 90, 60), Rgb(60, 40, 25), 3, 2);
        p.Shape({{x - 18, y + 12}, {x, y + 70}, {x + 18, y + 12}, {x, y}}, Rgb(255, 170, 60), Rgb(200, 80, 30), 2);
        p.Shape({{x - 8, y + 12}, {x, y + 44}, {x + 8, y + 12}, {x, y + 6}}, Rgb(255, 240, 170), {}, 0);
    };
    torch(380, 430);
    torch(900, 430);
    for (float x : {110.0f, 250.0f, 1030.0f, 1170.0f}) {
        const Color stone = Rgb(170, 152, 128), line = Rgb(80, 66, 56);
        p.Box({x - 40, kGroundY + 10, 80, 470}, stone, line, 6);
        for (int k = -1; k <= 1; ++k) p.Fill(BoxPolygon({x + k * 20.0f - 2, kGroundY + 50, 4, 390}), Shade(stone, 0.78f));
        // The capital ends at kGroundY + 504, exactly where the lintel begins. A change of column
        // height has to move both.
        p.Box({x - 58, kGroundY + 470, 116, 34}, Shade(stone, 1.1f), line, 6);
        p.Box({x - 54, kGroundY, 108, 30}, Shade(stone, 1.1f), line, 6);
    }
    p.Box({-10, kGroundY + 504, kW + 20, 40}, Rgb(150, 132, 110), Rgb(80, 66, 56));  // the lintel
    // Painted after the columns and the doorway, so the floor covers the lowest 10 pixels of both.
    p.Box({-10, -10, kW + 20, kGroundY + 20}, Rgb(84, 74, 90), Rgb(40, 34, 48));
    // The lines are 140 apart at the bottom and 70 at the back, which gives the floor its depth.
    // The sixth runs straight up, since both of its ends come to x = 640.
    for (int i = 0; i < 11; ++i) p.Fill({{i * 140.0f - 60, 0}, {i * 140.0f - 56, 0}, {i * 70.0f + 290, kGroundY + 8}, {i * 70.0f + 286, kGroundY + 8}}, Rgb(60, 52, 68));
    p.Fill(BoxPolygon({0, 90, kW, 3}), Rgb(60, 52, 68));
}

void PaintShrine(Painter& p) {
    Sky(p, Rgb(255, 220, 190), Rgb(235, 140, 150));
    Sun(p, {640, 420}, 90, Rgb(255, 235, 200));
    p.Shape(Painter::Ridge(300, 30, 0.006f, 0.9f), Rgb(170, 120, 150), Rgb(110, 70, 100));
    // The gate.
    const Color red = Rgb(210, 60, 45), line = Rgb(110, 25, 25);
    // The gate is built upward, so the beam crosses the posts.
    p.Box({470, kGroundY, 36, 320}, red, line, 4);
    p.Box({774, kGroundY, 36, 320}, red, line, 4);
    p.Box({440, 430, 400, 26}, red, line, 4);
    p.Shape({{400, 478}, {880, 478}, {900, 508}, {640, 498}, {380, 508}}, Rgb(60, 40, 45), Rgb(30, 20, 25));
    p.Box({620, 456, 40, 24}, Rgb(60, 40, 45), Rgb(30, 20, 25), 0, 2);
    auto blossom = [&](float x, float size) {
        p.Box({x - 12, kGroundY, 24, size * 1.1f}, Rgb(110, 70, 60), Rgb(60, 35, 30), 6, 2.5f);
        p.Blob({{x, kGroundY + size * 1.4f, size * 0.55f},
                {x - size * 0.5f, kGroundY + size * 1.1f, size * 0.45f},
                {x + size * 0.55f, kGroundY + size * 1.15f, size * 0.5f}},
               Rgb(255, 190, 210), Rgb(200, 110, 140));
    };
    blossom(150, 200);
    blossom(1140, 220);
    auto lantern = [&](float x) {
        const Color stone = Rgb(170, 165, 160), l = Rgb(90, 85, 85);
        p.Box({x - 14, kGroundY, 28, 70}, stone, l, 4, 2.5f);
        p.Box({x - 26, kGroundY + 70, 52, 40}, stone, l, 6, 2.5f);
        p.Box({x - 12, kGroundY + 78, 24, 24}, Rgb(255, 220, 140), l, 3, 2);
        p.Shape({{x - 40, kGroundY + 110}, {x + 40, kGroundY + 110}, {x, kGroundY + 140}}, stone, l, 2.5f);
    };
    lantern(360);
    lantern(920);
    // With a wave of 4 the ground stays at least 10 above kGroundY, which hides the feet of the
    // gate, the trees and the lanterns.
    Ground(p, Rgb(150, 175, 110), 4, 0.3f);
    // The path is 160 wide at the back and 440 at the front edge, where it runs off the canvas.
    p.Shape({{560, kGroundY + 16}, {720, kGroundY + 16}, {860, -10}, {420, -10}}, Rgb(200, 190, 175), Rgb(130, 120, 110), 2.5f);
    Scatter r{41};
    for (int i = 0; i < 40; ++i) {
        const Vec2 at{r.In(0, kW), r.In(40, kH)};
        // Each petal turns about its own middle. Half a turn covers every position, as an ellipse
        // looks the same after 180 degrees.
        p.Fill(Rotated(EllipsePolygon(at, {6, 3.5f}), at, r.In(0, 180)), Rgb(255, 200, 220, 220));
    }
}

void PaintArena(Painter& p) {
    // The sky starts at 400 because the stands, from 230 to 490, cover its lower edge.
    Sky(p, Rgb(215, 235, 250), Rgb(100, 165, 230), 400);
    Cloud(p, {1000, 640}, 46);
    // The stands, two rows of arches, the crowd on top.
    const Color stone = Rgb(210, 176, 130), line = Rgb(120, 90, 60);
    p.Box({-10, 230, kW + 20, 260}, stone, line);
    // Arches 60 wide with a radius of 30 have fully round tops.
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 13; ++i)
            p.Box({i * 100.0f + 20, 250.0f + row * 120, 60, 90}, Rgb(120, 90, 70), Rgb(80, 58, 42), 30, 2.5f);
    p.Box({-10, 480, kW + 20, 24}, Shade(stone, 1.1f), line);
    Scatter r{51};
    const Color crowd[] = {Rgb(220, 80, 70), Rgb(70, 120, 210), Rgb(250, 210, 90), Rgb(110, 180, 100), Rgb(240, 240, 240)};
    for (int i = 0; i < 150; ++i) {
        const Vec2 at{r.In(0, kW), r.In(510, 560)};
        p.Oval(at, {9, 9}, crowd[i % 5], Shade(crowd[i % 5], 0.55f), 1.5f);
    }
    for (float x : {120.0f, 440.0f, 840.0f, 1160.0f}) {
        p.Box({x - 3, 500, 6, 130}, Rgb(90, 70, 60), Rgb(50, 40, 35), 0, 1.5f);
        // The banners are red left of the middle and blue right of it.
        const Color flag = x < 640 ? Rgb(210, 60, 60) : Rgb(60, 110, 210);
        p.Shape({{x + 3, 630}, {x + 70, 612}, {x + 3, 590}}, flag, Shade(flag, 0.55f), 2);
    }
    p.Box({-10, kGroundY + 30, kW + 20, 30}, Rgb(170, 140, 105), line);  // the wall round the sand
    Ground(p, Rgb(230, 200, 145), 3, 1.0f);
    p.Oval({640, 95}, {480, 62}, kNone, Rgb(255, 240, 210, 160), 4);
}

void PaintTimeRoom(Painter& p) {
    p.Gradient(0, kH, Rgb(100, 60, 150), Rgb(28, 16, 58));
    Stars(p, 61, 80, 0, Rgb(230, 220, 255));
    auto gear = [&](Vec2 c, float r, Color col) {
        Polygon teeth;
        for (int i = 0; i < 48; ++i) {
            // Points come in pairs, two outside and two inside, so 48 of them make 12 teeth. A
            // tooth stands out by 16 percent of the radius.
            const float a = 2 * kPi * i / 48, rr = (i / 2) % 2 ? r : r * 1.16f;
            teeth.push_back({c.x + rr * std::cos(a), c.y + rr * std::sin(a)});
        }
        p.Shape(teeth, col, Shade(col, 0.5f));
        p.Oval(c, {r * 0.35f, r * 0.35f}, Shade(col, 0.6f), Shade(col, 0.4f), 2);
    };
    gear({180, 560}, 90, Rgb(150, 120, 190, 200));
    gear({1120, 480}, 120, Rgb(140, 110, 180, 200));
    gear({1010, 640}, 60, Rgb(170, 140, 200, 200));
    // The great clock.
    const Vec2 c{640, 440};
    for (int i = 4; i >= 1; --i) p.Oval(c, {210.0f + 20 * i, 210.0f + 20 * i}, Rgb(200, 170, 255, 20));
    p.Oval(c, {210, 210}, Rgb(250, 240, 215), Rgb(110, 80, 60), 8);
    p.Oval(c, {186, 186}, kNone, Rgb(200, 170, 120), 3);
    for (int i = 0; i < 12; ++i) {
        // Every third mark is longer, 30 against 16. The outer end stays 180 from the centre, so
        // the marks differ only inward.
        const float a = 2 * kPi * i / 12, len = i % 3 ? 16.0f : 30.0f;
        const Polygon tick = Rotated(BoxPolygon({c.x - 4, c.y + 180 - len, 8, len}), c, -a * 180 / kPi);
        p.Fill(tick, Rgb(70, 50, 50));
    }
    // Negative degrees turn clockwise, so this hand points at the two. The 200 of the longer hand
    // equals 160 clockwise, between five and six.
    p.Shape(Rotated(BoxPolygon({c.x - 7, c.y, 14, 110}), c, -60), Rgb(70, 50, 50), Rgb(40, 25, 25), 2);
    p.Shape(Rotated(BoxPolygon({c.x - 4, c.y, 8, 160}), c, 200), Rgb(70, 50, 50), Rgb(40, 25, 25), 2);
    p.Oval(c, {14, 14}, Rgb(200, 160, 80), Rgb(70, 50, 50), 2);
    // A floor of tiles fading into the dark.
    p.Box({-10, -10, kW + 20, kGroundY + 20}, Rgb(60, 36, 96), Rgb(30, 18, 50));
    // A chequerboard: sixteen tiles of 80 fill the width exactly, and the squares with an even sum
    // keep the colour of the box beneath.
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 16; ++i)
            if ((i + row) % 2) p.Fill(BoxPolygon({i * 80.0f, row * 60.0f, 80, 60}), Rgb(84, 54, 128));
    p.Fill(BoxPolygon({0, kGroundY + 4, kW, 6}), Rgb(190, 160, 240, 160));
}

void PaintWallpaper(Painter& p, WallpaperType t) {
    switch (t) {
        case WallpaperType::Black: PaintBlack(p); return;
        case WallpaperType::House: PaintHouse(p); return;
        case WallpaperType::School: PaintSchool(p); return;
        case WallpaperType::Mountain: PaintMountain(p); return;
        case WallpaperType::Desert: PaintDesert(p); return;
        case WallpaperType::Forest: PaintForest(p); return;
        case WallpaperType::Beach: PaintBeach(p); return;
        case WallpaperType::Artic: PaintArtic(p); return;
        case WallpaperType::Volcano: PaintVolcano(p); return;
        case WallpaperType::Temple: PaintTemple(p); return;
        case WallpaperType::Shrine: PaintShrine(p); return;
        case WallpaperType::Arena: PaintArena(p); return;
        case WallpaperType::TimeRoom: PaintTimeRoom(p); return;
    }
    // Reached only by a number that is no listed wallpaper, which is possible because Piece stores
    // its type as a plain int.
    PaintBlack(p);
}

// ---- filters ----------------------------------------------------------------

// Beams of light from `from`, fanned around it.
void Rays(Painter& p, Vec2 from, int n, float length, float width, Color c, float turn = 0) {
    for (int i = 0; i < n; ++i) {
        const float a = turn + 2 * kPi * i / n;
        // `side` is `d` turned by a right angle, so each beam is a triangle with its tip at `from`
        // that reaches `width` to both sides at its far end.
        const Vec2 d{std::cos(a), std::sin(a)}, side{-d.y, d.x};
        p.Fill({from, {from.x + d.x * length + side.x * width, from.y + d.y * length + side.y * width},
                {from.x + d.x * length - side.x * width, from.y + d.y * length - side.y * width}},
               c);
    }
}

void Sparkle(Painter& p, Vec2 at, float r, Color c) {
    // Four tips at distance `r`, with the inner corners at 0.22 of it between them, give a thin
    // four-pointed star.
    p.Shape({{at.x, at.y + r}, {at.x + r * 0.22f, at.y + r * 0.22f}, {at.x + r, at.y}, {at.x + r * 0.22f, at.y - r * 0.22f},
             {at.x, at.y - r}, {at.x - r * 0.22f, at.y - r * 0.22f}, {at.x - r, at.y}, {at.x - r * 0.22f, at.y + r * 0.22f}},
            c, Alpha(Shade(c, 0.6f), c.a), 1.5f);
}

void PaintFilter(Painter& p, FilterType t) {
    switch (t) {
        // Nothing is filled in, so there is nothing to lay over the scene.
        case FilterType::NoFilter: return;
        case FilterType::Dark:
            p.Fill(BoxPolygon({-10, -10, kW + 20, kH + 20}), Rgb(8, 8, 24, 130));
            p.Vignette(Rgb(0, 0, 10, 140), 0.6f);
            return;
        case FilterType::Berserker: {
            // White: the sprite's colour tints it, another one each rage.
            p.Fill(BoxPolygon({-10, -10, kW + 20, kH + 20}), Rgb(255, 255, 255, 190));
            p.Vignette(Rgb(255, 255, 255, 255), 0.7f);
            Scatter r{71};
            for (int i = 0; i < 22; ++i) {
                // Streaks may start up to 200 left of the canvas; otherwise its left side would
                // hold fewer than the rest. Each rises by 0.35 of its length and widens from 3 to
                // 8.
                const float x = r.In(-200, kW), y = r.In(0, kH), len = r.In(160, 360);
                p.Fill({{x, y}, {x + len, y + len * 0.35f}, {x + len, y + len * 0.35f + 8}, {x, y + 3}}, Rgb(255, 255, 255, 255));
            }
            return;
        }
        case FilterType::Saturation_Evolution:
            p.Fill(BoxPolygon({-10, -10, kW + 20, kH + 20}), Rgb(255, 236, 170, 70));
            // The beams are 1400 long and the glow below has the same centre, so the light comes
            // from one spot above the ground.
            Rays(p, {kW / 2, kGroundY + 120}, 18, 1400, 70, Rgb(255, 250, 210, 70));
            for (int i = 5; i >= 1; --i) p.Oval({kW / 2, kGroundY + 120}, {60.0f * i, 60.0f * i}, Rgb(255, 250, 220, 30));
            p.Vignette(Rgb(255, 200, 80, 140), 0.5f);
            return;
        case FilterType::Saturation_GetSkin: {
            p.Fill(BoxPolygon({-10, -10, kW + 20, kH + 20}), Rgb(170, 90, 220, 80));
            // The turn of 0.13 keeps the first beam from lying exactly level.
            Rays(p, {kW / 2, kH / 2}, 24, 1400, 50, Rgb(255, 220, 255, 60), 0.13f);
            p.Vignette(Rgb(90, 30, 140, 160), 0.5f);
            Scatter r{81};
            for (int i = 0; i < 26; ++i) Sparkle(p, {r.In(0, kW), r.In(0, kH)}, r.In(8, 22), Rgb(255, 245, 200, 230));
            return;
        }
        case FilterType::Castle: {
            // Dusk over the land, the princess's castle far off.
            p.Gradient(0, kH, Rgb(120, 70, 140, 40), Rgb(60, 40, 120, 110));
            const Color wall = Rgb(70, 50, 110, 170), line = Rgb(40, 25, 70, 200);
            p.Box({840, 300, 300, 160}, wall, line, 0);
            for (float x : {830.0f, 960.0f, 1110.0f}) {
                // Comparing floats for equality works here, because `x` is the very literal from
                // the list. The middle tower is 280 high, the outer two 210.
                const float w = x == 960.0f ? 70.0f : 50.0f, h = x == 960.0f ? 280.0f : 210.0f;
                p.Box({x, 300, w, h}, wall, line, 0);
                p.Shape({{x - 12, 300 + h}, {x + w + 12, 300 + h}, {x + w / 2, 380 + h}}, wall, line, 3);
                // Sits 70 below the tower's top at 300 + h, so the window follows the height of
                // each tower.
                p.Box({x + w / 2 - 8, 230 + h, 16, 26}, Rgb(255, 220, 140, 200), {}, 6, 0);
            }
            p.Box({965, 300, 60, 80}, Rgb(30, 20, 50, 200), {}, 30, 0);
            p.Vignette(Rgb(30, 10, 60, 120), 0.5f);
            return;
        }
        case FilterType::BossWarning: {
            p.Fill(BoxPolygon({-10, -10, kW + 20, kH + 20}), Rgb(200, 0, 0, 50));
            p.Vignette(Rgb(230, 0, 0, 200), 0.55f);
            // Hazard bands above and below.
            for (float y : {kH - 70.0f, 40.0f}) {
                // The dark band is 38 high and starts 4 lower than the stripes of 30, so it shows
                // as a margin above and below them.
                p.Box({-10, y - 4, kW + 20, 38}, Rgb(40, 0, 0, 210), {}, 0, 0);
                // Stripes slant right by 24 and repeat every 56. The start at -40 lets the first
                // one lean into the left edge.
                for (float x = -40; x < kW + 40; x += 56)
                    p.Fill({{x, y}, {x + 26, y}, {x + 50, y + 30}, {x + 24, y + 30}}, Rgb(255, 200, 40, 230));
            }
            return;
        }
        case FilterType::ImpossibleIsNothing:
            p.Vignette(Rgb(255, 190, 40, 190), 0.6f);
            // The source lies 120 above the canvas, so only the beams that point downward are
            // seen.
            Rays(p, {kW / 2, kH + 120}, 28, 1100, 40, Rgb(255, 240, 180, 45), 0.05f);
            for (int i = 0; i < 6; ++i) p.Fill(BoxPolygon({0, i * 6.0f, kW, 6}), Rgb(255, 210, 80, 40));
            return;
        case FilterType::PvpWin: {
            p.Fill(BoxPolygon({-10, -10, kW + 20, kH + 20}), Rgb(255, 220, 120, 60));
            Rays(p, {kW / 2, kH / 2 + 40}, 20, 1400, 60, Rgb(255, 245, 190, 60));
            p.Vignette(Rgb(255, 170, 40, 150), 0.5f);
            Scatter r{91};
            const Color confetti[] = {Rgb(240, 70, 70), Rgb(80, 160, 240), Rgb(255, 220, 60), Rgb(110, 210, 110),
                                      Rgb(240, 120, 220)};
            for (int i = 0; i < 90; ++i) {
                const Vec2 at{r.In(0, kW), r.In(0, kH)};
                // Half a turn is enough for a rectangle as well. The five colours go round by
                // index, 18 pieces each.
                const Polygon bit = Rotated(BoxPolygon({at.x - 8, at.y - 4, 16, 8}), at, r.In(0, 180));
                p.Shape(bit, confetti[i % 5], Shade(confetti[i % 5], 0.55f), 1.5f);
            }
            return;
        }
        case FilterType::PvpLose: {
            p.Fill(BoxPolygon({-10, -10, kW + 20, kH + 20}), Rgb(60, 70, 90, 130));
            p.Vignette(Rgb(10, 12, 20, 200), 0.6f);
            Scatter r{101};
            for (int i = 0; i < 120; ++i) {
                // Drops lean left on the way down, so some start up to 80 beyond the right edge to
                // wet that side too.
                const float x = r.In(0, kW + 80), y = r.In(0, kH), len = r.In(30, 60);
                p.Fill({{x, y}, {x + 2.5f, y}, {x - len * 0.3f + 2.5f, y - len}, {x - len * 0.3f, y - len}}, Rgb(190, 210, 240, 110));
            }
            return;
        }
    }
}

// ---- overlays ---------------------------------------------------------------

void PaintCrack(Painter& p) {
    // The screen itself cracked: lines from a blow left of the middle.
    const Vec2 hit{560, 430};
    // The blow's shadow on the glass, darkest where it struck.
    for (int i = 16; i >= 1; --i) p.Oval(hit, {13.0f * i, 11.0f * i}, Rgb(0, 0, 0, 13));
    Scatter r{111};
    for (int i = 0; i < 13; ++i) {
        // Thirteen cracks are about 0.48 radians apart. The jitter of 0.15 is less than half of
        // that, so neighbours cannot swap places at the start.
        const float a0 = 2 * kPi * i / 13 + r.In(-0.15f, 0.15f);
        Vec2 at = hit;
        float a = a0, w = 7;
        for (int seg = 0; seg < 7; ++seg) {
            const float len = r.In(60, 150);
            const Vec2 next{at.x + std::cos(a) * len, at.y + std::sin(a) * len};
            // Half the width at a right angle to the crack. The far end takes 0.7 of it, so each
            // piece tapers.
            const Vec2 side{-std::sin(a) * w / 2, std::cos(a) * w / 2};
            const Polygon line{{at.x + side.x, at.y + side.y}, {next.x + side.x * 0.7f, next.y + side.y * 0.7f},
                               {next.x - side.x * 0.7f, next.y - side.y * 0.7f}, {at.x - side.x, at.y - side.y}};
            p.Shape(line, Rgb(235, 240, 250, 235), Rgb(20, 20, 30, 220), 1.5f);
            // A splinter off to the side now and then.
            if (seg % 2 == 1) {
                // Splinters leave from the far end of every second piece, about 52 degrees to one
                // side and 0.6 times as long as that piece.
                const float b = a + (r.Next() < 0.5f ? 0.9f : -0.9f), sl = len * 0.6f;
                p.Shape({{next.x, next.y}, {next.x + std::cos(b) * sl, next.y + std::sin(b) * sl},
                         {next.x + std::cos(b) * sl + 2, next.y + std::sin(b) * sl + 2}},
                        Rgb(235, 240, 250, 220), Rgb(20, 20, 30, 200), 1);
            }
            at = next;
            // The turns add up from piece to piece, so a crack wanders instead of jittering about
            // one straight line.
            a += r.In(-0.35f, 0.35f);
            // The width goes 7, 5.25, 3.9, 3, 2.2 and then stays at 2, so the tips remain visible.
            w = std::max(2.0f, w * 0.75f);
        }
    }
    // Rings of shards round the blow.
    for (float rad : {60.0f, 130.0f}) {
        Polygon ring;
        for (int i = 0; i < 13; ++i) {
            const float a = 2 * kPi * i / 13;
            // The radius is drawn anew for x and for y, so corners stray from their even spacing
            // as well as inward and outward.
            ring.push_back({hit.x + (rad + r.In(-12, 12)) * std::cos(a), hit.y + (rad + r.In(-12, 12)) * std::sin(a)});
        }
        p.Outline(ring, Rgb(235, 240, 250, 220), 2.5f);
    }
    // Last of all, since it covers the point where the cracks meet.
    p.Oval(hit, {26, 26}, Rgb(250, 252, 255, 200), Rgb(20, 20, 30, 200), 2);
}

void PaintPrincess(Painter& p) {
    // Standing on the field's ground in the middle; the overlay's x moves her.
    const float x = kW / 2, y = kGroundY;
    const Color line = Rgb(60, 30, 50), skin = Rgb(255, 224, 200), dress = Rgb(240, 120, 170), hair = Rgb(250, 205, 90);
    // A soft light about her, so she stands out of any scene.
    for (int i = 5; i >= 1; --i) p.Oval({x, y + 150}, {40.0f * i, 38.0f * i}, Rgb(255, 230, 245, 34));
    Scatter r{121};
    // Sparkles keep 130 to 200 from her middle, flattened by a tenth vertically.
    for (int i = 0; i < 14; ++i) {
        const float a = r.In(0, 2 * kPi), d = r.In(130, 200);
        Sparkle(p, {x + d * std::cos(a), y + 150 + d * 0.9f * std::sin(a)}, r.In(7, 14), Rgb(255, 250, 210, 230));
    }
    p.Oval({x, y + 4}, {70, 12}, Rgb(0, 0, 0, 60));
    // Hair behind her.
    p.Shape(RoundedBoxPolygon({x - 52, y + 120, 104, 120}, 40), hair, line);
    // The gown: a bell of two tiers.
    p.Shape({{x - 80, y}, {x + 80, y}, {x + 30, y + 130}, {x - 30, y + 130}}, dress, line);
    // The upper tier lies on the gown in a lighter tone, and the bodice then covers its top edge.
    p.Shape({{x - 62, y + 40}, {x + 62, y + 40}, {x + 28, y + 110}, {x - 28, y + 110}}, Shade(dress, 1.25f), line, 2);
    p.Box({x - 30, y + 110, 60, 60}, dress, line, 20);
    p.Oval({x, y + 118}, {34, 8}, Rgb(255, 240, 150), line, 2);  // the sash
    // Arms folded in front.
    p.Shape(RoundedBoxPolygon({x - 46, y + 118, 24, 52}, 11), skin, line, 2.5f);
    p.Shape(RoundedBoxPolygon({x + 22, y + 118, 24, 52}, 11), skin, line, 2.5f);
    p.Oval({x, y + 124}, {16, 12}, skin, line, 2.5f);
    // Head, face and crown.
    p.Oval({x, y + 206}, {44, 46}, skin, line, 3);
    // The fringe comes after the face so that it covers the forehead. Its lower edge stays above y
    // + 214, clear of the eyes at y + 202.
    p.Shape({{x - 48, y + 214}, {x - 30, y + 254}, {x + 30, y + 254}, {x + 48, y + 214}, {x + 10, y + 236}, {x - 20, y + 230}},
            hair, line);
    p.Oval({x - 16, y + 202}, {5, 7}, Rgb(60, 40, 60));
    p.Oval({x + 16, y + 202}, {5, 7}, Rgb(60, 40, 60));
    p.Oval({x - 26, y + 188}, {8, 5}, Rgb(255, 150, 160, 160));
    p.Oval({x + 26, y + 188}, {8, 5}, Rgb(255, 150, 160, 160));
    p.Box({x - 8, y + 182, 16, 4}, Rgb(200, 80, 90), {}, 2, 0);
    // The crown's base at y + 246 lies below the top of the hair at y + 254, so no gap shows. It
    // has to follow the hair.
    p.Shape({{x - 26, y + 246}, {x + 26, y + 246}, {x + 30, y + 280}, {x + 14, y + 264}, {x, y + 286}, {x - 14, y + 264},
             {x - 30, y + 280}},
            Rgb(255, 210, 60), Rgb(150, 100, 20), 2.5f);
    p.Oval({x, y + 262}, {5, 5}, Rgb(80, 160, 240));
}

}  // namespace

// The counterpart of PieceForSprite: the prefixes and the two warning names must stay the same in
// both. For a warning, any type but 0 means the dragon.
std::string Piece::SpriteName() const {
    switch (kind) {
        case Kind::Wallpaper: return "Wallpaper_" + ToString(static_cast<WallpaperType>(type));
        case Kind::Filter: return "Filter_" + ToString(static_cast<FilterType>(type));
        case Kind::OverDraw: return "OverDraw_" + ToString(static_cast<OverDrawType>(type));
        case Kind::WarningText: return type ? "bossWarningText_dragon" : "bossWarningText_monster";
    }
    return {};
}

std::optional<Piece> PieceForSprite(std::string_view sprite) {
    // Sets `rest` only when the prefix fits. It is a view into the caller's text, so nothing is
    // copied.
    auto after = [&](std::string_view prefix, std::string_view& rest) {
        if (!sprite.starts_with(prefix)) return false;
        rest = sprite.substr(prefix.size());
        return true;
    };
    std::string_view rest;
    if (after("Wallpaper_", rest)) {
        WallpaperType t{};
        // An unknown name after a known prefix tries no other branch and falls through to the
        // empty result at the end.
        if (FromString(rest, t)) return Piece{Piece::Kind::Wallpaper, static_cast<int>(t)};
    } else if (after("Filter_", rest)) {
        FilterType t{};
        // NoFilter is a value that FromString may well accept, but there is no picture for it, so
        // it counts as no piece. NoDrawing is treated alike below.
        if (FromString(rest, t) && t != FilterType::NoFilter) return Piece{Piece::Kind::Filter, static_cast<int>(t)};
    } else if (after("OverDraw_", rest)) {
        OverDrawType t{};
        if (FromString(rest, t) && t != OverDrawType::NoDrawing) return Piece{Piece::Kind::OverDraw, static_cast<int>(t)};
    } else if (sprite == "bossWarningText_monster") {
        return Piece{Piece::Kind::WarningText, 0};
    } else if (sprite == "bossWarningText_dragon") {
        return Piece{Piece::Kind::WarningText, 1};
    }
    return std::nullopt;
}

ShapeRaster Paint(const Piece& piece, float scale) {
    // Rounded to the nearest pixel: a scale of one third gives 427 by 240. The painter gets the
    // same scale, so its coordinates match this size.
    ShapeRaster raster(static_cast<int>(std::lround(kW * scale)), static_cast<int>(std::lround(kH * scale)));
    Painter p(raster, scale);
    switch (piece.kind) {
        case Piece::Kind::Wallpaper: PaintWallpaper(p, static_cast<WallpaperType>(piece.type)); break;
        case Piece::Kind::Filter: PaintFilter(p, static_cast<FilterType>(piece.type)); break;
        case Piece::Kind::OverDraw:
            // Any other overlay type leaves the raster as it was made.
            if (static_cast<OverDrawType>(piece.type) == OverDrawType::Crack) PaintCrack(p);
            else if (static_cast<OverDrawType>(piece.type) == OverDrawType::Princess) PaintPrincess(p);
            break;
        case Piece::Kind::WarningText: break;  // text, set by the renderer's font
    }
    return raster;
}

// Meant for pieces of the WarningText kind, with the type read as in SpriteName. Both texts are
// literals, so the pointer stays valid and must not be freed.
const char* WarningLine(const Piece& piece) { return piece.type ? "경고! 드래곤 보스 출현" : "경고! 보스 몬스터 출현"; }

// Wallpapers come first, then filters, then overlays, 24 in all. The two warning texts are not
// among them, as Paint fills nothing for those.
std::vector<Piece> AllPieces() {
    std::vector<Piece> all;
    for (WallpaperType t : kWallpapers) all.push_back({Piece::Kind::Wallpaper, static_cast<int>(t)});
    for (FilterType t : kFilters) all.push_back({Piece::Kind::Filter, static_cast<int>(t)});
    for (OverDrawType t : kOverDraws) all.push_back({Piece::Kind::OverDraw, static_cast<int>(t)});
    return all;
}

}  // namespace ew::scenery
