/*
 * Builds shapes as lists of points, cuts them and widens their outlines into border quads; it also
 * adds up an object's rotation through its parents. Angles and corners assume y pointing up, and
 * the shape builders run counter-clockwise for a rect of positive size. Both straight cuts share
 * ClipHalfPlane, while PieSlice works from ClockAngle and RayHit. The results fit DrawBatch:
 * polygons for Fan, four points a piece for Quads.
 */
#include "Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Object.h"

namespace ew {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Enough segments that a curve looks smooth at its size, few enough for many shapes.
int SegmentsFor(float radius, float sweepRadians) {
    // About one segment per 5 units of arc: a quarter turn at radius 20 is 31.4 long and gets 7. A
    // full circle at radius 200 would need 252 and is held to 64.
    int n = static_cast<int>(std::ceil(radius * sweepRadians / 5.0f));
    return std::clamp(n, 2, 64);
}

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// A zero vector comes back as zero instead of dividing by its length.
Vec2 Normalized(Vec2 v) {
    float l = v.Length();
    return l > 0 ? v / l : Vec2{};
}

float SignedArea(const Polygon& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) a += Cross(p[i], p[(i + 1) % p.size()]);
    return a / 2;
}

// Walks the edges, keeps the points inside and adds a cut wherever an edge changes side. `cut` is
// called only for such edges, so the divisions in ClipBelowX and ClipBelowY can't meet a zero.
template <typename Inside, typename Cut>
Polygon ClipHalfPlane(const Polygon& poly, Inside inside, Cut cut) {
    Polygon out;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        bool ina = inside(a), inb = inside(b);
        if (ina) out.push_back(a);
        if (ina != inb) out.push_back(cut(a, b));
    }
    return out;
}

// Clockwise angle from straight up, in [0, 2*pi).
float ClockAngle(Vec2 d) {
    // The arguments are swapped on purpose: x before y measures from up, so up gives 0 and right
    // gives a quarter turn.
    float a = std::atan2(d.x, d.y);
    return a < 0 ? a + 2 * kPi : a;
}

// The nearest point where the ray meets the outline, or `from` itself when it meets none. Edges
// parallel to the ray are skipped, and the small slack on `u` keeps a ray through a corner from
// slipping between two edges.
Vec2 RayHit(const Polygon& poly, Vec2 from, Vec2 dir) {
    float best = -1;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        Vec2 a = poly[i], e = poly[(i + 1) % poly.size()] - a;
        float den = Cross(dir, e);
        if (std::abs(den) < 1e-9f) continue;
        Vec2 ac = a - from;
        float t = Cross(ac, e) / den, u = Cross(ac, dir) / den;
        if (t >= 0 && u >= -1e-4f && u <= 1 + 1e-4f && (best < 0 || t < best)) best = t;
    }
    return best < 0 ? from : from + dir * best;
}

}  // namespace

Polygon BoxPolygon(Rect r) { return {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}}; }

Polygon RoundedBoxPolygon(Rect r, float radius) {
    // Held to half the shorter side, so the corners can't overlap: a 40x10 box asked for radius 8
    // gets 5.
    radius = std::min({radius, std::abs(r.w) / 2, std::abs(r.h) / 2});
    if (radius <= 0.5f) return BoxPolygon(r);
    const int n = SegmentsFor(radius, kPi / 2);
    // Starts at the lower right and goes counter-clockwise, in step with the start angles -90, 0,
    // 90 and 180 degrees below; reorder both or neither.
    const Vec2 centers[4] = {{r.x + r.w - radius, r.y + radius},
                             {r.x + r.w - radius, r.y + r.h - radius},
                             {r.x + radius, r.y + r.h - radius},
                             {r.x + radius, r.y + radius}};
    Polygon out;
    out.reserve(4 * (n + 1));
    for (int c = 0; c < 4; ++c) {
        float start = -kPi / 2 + c * kPi / 2;
        for (int i = 0; i <= n; ++i) {
            float a = start + (kPi / 2) * static_cast<float>(i) / static_cast<float>(n);
            out.push_back(centers[c] + Vec2{std::cos(a), std::sin(a)} * radius);
        }
    }
    return out;
}

Polygon EllipsePolygon(Vec2 c, Vec2 radii) {
    float rx = std::abs(radii.x), ry = std::abs(radii.y);
    const int n = std::max(12, SegmentsFor(std::max(rx, ry), 2 * kPi));
    Polygon out;
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        out.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
    }
    return out;
}

Polygon TrianglePolygon(Rect r) { return {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w / 2, r.y + r.h}}; }

// Cutting a 10x10 box at the origin with limit 4 gives (0,0), (4,0), (4,10), (0,10). A point
// exactly on the limit may come out twice.
Polygon ClipBelowX(const Polygon& poly, float limit) {
    return ClipHalfPlane(
        poly, [&](Vec2 p) { return p.x <= limit; },
        [&](Vec2 a, Vec2 b) {
            float t = (limit - a.x) / (b.x - a.x);
            return Vec2{limit, a.y + (b.y - a.y) * t};
        });
}

Polygon ClipBelowY(const Polygon& poly, float limit) {
    return ClipHalfPlane(
        poly, [&](Vec2 p) { return p.y <= limit; },
        [&](Vec2 a, Vec2 b) {
            float t = (limit - a.y) / (b.y - a.y);
            return Vec2{a.x + (b.x - a.x) * t, limit};
        });
}

// The part of `poly` swept clockwise from straight up, with `center` first so that a fan from it
// fills even slices over half. `center` should lie inside, and a ray from it should meet the
// outline once. A quarter of a 10x10 box around (5,5) gives the centre, (5,10), the corner (10,10)
// and (10,5).
Polygon PieSlice(const Polygon& poly, Vec2 center, float fraction) {
    if (fraction <= 0 || poly.size() < 3) return {};
    if (fraction >= 1) {
        Polygon out{center};
        out.insert(out.end(), poly.begin(), poly.end());
        // Repeats the first point, or the fan from the centre would miss the last edge.
        out.push_back(poly.front());
        return out;
    }
    const float sweep = fraction * 2 * kPi;
    std::vector<std::pair<float, Vec2>> inside;
    for (Vec2 p : poly) {
        float a = ClockAngle(p - center);
        if (a > 0 && a < sweep) inside.emplace_back(a, p);
    }
    std::sort(inside.begin(), inside.end(), [](auto& a, auto& b) { return a.first < b.first; });
    Polygon out{center, RayHit(poly, center, {0, 1})};
    for (auto& [a, p] : inside) out.push_back(p);
    out.push_back(RayHit(poly, center, {std::sin(sweep), std::cos(sweep)}));
    return out;
}

std::vector<Vec2> OutlineQuads(const Polygon& input, float thickness) {
    // Repeated points are dropped, the closing one too, since an edge of no length has no normal.
    Polygon p;
    for (Vec2 v : input)
        if (p.empty() || Distance(p.back(), v) > 1e-3f) p.push_back(v);
    while (p.size() > 1 && Distance(p.back(), p.front()) <= 1e-3f) p.pop_back();
    if (p.size() < 3 || thickness <= 0) return {};

    // Outward is to the right of a counter-clockwise edge.
    const float side = SignedArea(p) >= 0 ? 1.0f : -1.0f;
    const std::size_t n = p.size();
    std::vector<Vec2> normals(n);
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 e = Normalized(p[(i + 1) % n] - p[i]);
        normals[i] = Vec2{e.y, -e.x} * side;
    }
    std::vector<Vec2> outer(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Corner `i` joins edge `i - 1` to edge `i`; adding `n` first keeps the unsigned index
        // from wrapping at 0.
        Vec2 a = normals[(i + n - 1) % n], b = normals[i];
        Vec2 m = Normalized(a + b);
        // Sharp corners would grow long spikes; a capped miter keeps them tidy.
        float d = std::max(Dot(m, b), 0.35f);
        // Dividing by `d` keeps the border `thickness` wide along both edges: a square corner has
        // d 0.707 and moves 1.41 times as far. The cap stops that at about 2.86 times.
        outer[i] = p[i] + m * (thickness / d);
    }
    std::vector<Vec2> quads;
    quads.reserve(4 * n);
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t j = (i + 1) % n;
        // The inner side is the outline itself, so the border lies wholly outside the shape.
        quads.insert(quads.end(), {p[i], p[j], outer[j], outer[i]});
    }
    return quads;
}

float WorldRotation(const GameObject& obj) {
    float r = obj.transform().rotation;
    for (const GameObject* p = obj.Parent(); p; p = p->Parent()) {
        const Vec2 s = p->transform().scale;
        // A parent mirrored on one axis reverses the turn of what is inside it, so the flip comes
        // before its own rotation is added: 30 under a parent turned 10 with scale (-1, 1) gives
        // -20. The object's own scale plays no part.
        if ((s.x < 0) != (s.y < 0)) r = -r;
        r += p->transform().rotation;
    }
    return r;
}

}  // namespace ew
