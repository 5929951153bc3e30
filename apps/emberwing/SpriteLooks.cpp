/*
 * Draws the game's pictures as lists of flat ellipses, polygons and rounded boxes, placed in a box
 * that runs from -0.5 to 0.5 on both axes with y up and the figure facing right. A sprite name or
 * a body family selects a builder, which appends its parts back to front, so the order of the
 * pushes decides what covers what. Colours are passed in or derived from a few base colours by
 * shading. An empty list means that a name has no look here. Separate functions work out, from
 * time alone, how a look moves, how an effect unfolds and how a floating number is styled.
 */
#include "SpriteLooks.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "data/UnitDB.h"

namespace ew {
namespace {

// The eye colours are shared by all figures here; the pupil colour also serves for nostrils and
// noses.
constexpr Color kEyeWhite = Color::White();
constexpr Color kPupil{34, 26, 40, 255};
constexpr Color kBlush{255, 150, 150, 160};
constexpr float kHalfTurn = std::numbers::pi_v<float>;  // not kPi: the tests build this with Geometry.cpp, which has one

// Scales the alpha the colour already has and does not replace it: 0.5 on an alpha of 255 gives
// 127.5, stored as 128. The clamp keeps the product within a byte.
Color WithAlpha(Color c, float alpha) {
    c.a = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * c.a));
    return c;
}

// Takes the centre and the full width and height, and turns them into the box's low corner: centre
// 0.28 with width 0.42 starts at x = 0.07. Pill below takes the low corner itself, so numbers
// cannot be moved from one to the other unchanged.
LookPart Oval(float cx, float cy, float w, float h, Color c, bool outlined = true) {
    return {LookPart::Kind::Ellipse, {cx - w / 2, cy - h / 2, w, h}, {}, c, outlined};
}

// The points stay in the order given. Callers that list them loosely, or want a convex outline
// round them, pass them through Hull first.
LookPart Poly(std::vector<Vec2> pts, Color c, bool outlined = true) {
    return {LookPart::Kind::Polygon, {}, std::move(pts), c, outlined};
}

// x and y are the left and bottom edges, so a leg at y = -0.5 stands on the floor of the box.
LookPart Pill(float x, float y, float w, float h, Color c, bool outlined = true) {
    return {LookPart::Kind::RoundedBox, {x, y, w, h}, {}, c, outlined};
}

// The convex hull (counter-clockwise): a round shape drawn out to a point,
// such as a flame or a drop, stays one convex part.
std::vector<Vec2> Hull(std::vector<Vec2> pts) {
    // With fewer than three points there is no area to wrap, and the passes below count on having
    // several points.
    if (pts.size() < 3) return pts;
    // Sorting by x, then y, lets one sweep build the lower chain from left to right and a second
    // build the upper chain on the way back.
    std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Positive when o, a, b turn left. Zero means the three lie on one line or two of them
    // coincide.
    auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    // Room for both chains, since a point can be pushed once in each sweep. k counts the entries
    // in use; what lies beyond it is stale.
    std::vector<Vec2> h(2 * pts.size());
    std::size_t k = 0;
    // A point that makes the chain turn right, or run straight on, removes the one before it.
    // Because of the <= 0 test, duplicates and points in the middle of an edge drop out as well.
    for (Vec2 p : pts) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p) <= 0) --k;
        h[k++] = p;
    }
    // The way back starts at the second-last point, as the last one already ends the lower chain.
    // `lower` is one more than that chain's length, which stops the pops from eating into it.
    for (std::size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
        h[k++] = pts[i];
    }
    // The second sweep ends on the point the first began with, so the last entry is a repeat and
    // is cut off.
    h.resize(k - 1);
    return h;
}

// An ellipse drawn out to `tip`: a flame, a drop, a gust.
LookPart Teardrop(float cx, float cy, float rx, float ry, Vec2 tip, Color c, bool outlined = true) {
    // The tip joins 24 points, 15 degrees apart, on the ellipse. The hull then replaces the arc
    // facing the tip with two straight sides. A tip inside the ellipse would vanish and leave a
    // plain oval.
    std::vector<Vec2> pts{tip};
    for (int i = 0; i < 24; ++i) {
        float a = 2 * kHalfTurn * static_cast<float>(i) / 24;
        pts.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return Poly(Hull(std::move(pts)), c, outlined);
}

// A spike from `inner` to `outer` (fractions of the box) at `degrees`.
LookPart Spike(float degrees, float inner, float outer, float halfWidthDegrees, Color c) {
    // Polar to box coordinates: 0 degrees points right and angles grow counter-clockwise, so 90
    // degrees is straight up.
    auto at = [](float deg, float r) {
        float a = deg * kHalfTurn / 180;
        return Vec2{r * std::cos(a), r * std::sin(a)};
    };
    // A triangle with its two base corners at radius `inner` and its point at `outer`. It has no
    // outline, since spikes are laid side by side round a centre and lines between them would
    // show.
    return Poly({at(degrees - halfWidthDegrees, inner), at(degrees, outer), at(degrees + halfWidthDegrees, inner)}, c,
                false);
}

// Big, round and bright: the eye is what makes a silhouette friendly.
// `aspect` narrows it in a wide box, so it still reads round.
void AddEye(std::vector<LookPart>& parts, float cx, float cy, float size, float aspect = 1) {
    // Size 0.15 makes a white 0.15 wide and 0.1875 high. The pupil and the glint are shifted
    // toward +x so the figure looks the way it faces, and their offsets shrink with `aspect` too,
    // which keeps them inside a narrowed white. Call it after the head's parts, or the head covers
    // the eye.
    const float w = size * aspect;
    parts.push_back(Oval(cx, cy, w, size * 1.25f, kEyeWhite));
    parts.push_back(Oval(cx + w * 0.18f, cy - size * 0.05f, w * 0.5f, size * 0.72f, kPupil, false));
    parts.push_back(Oval(cx + w * 0.27f, cy + size * 0.2f, w * 0.2f, size * 0.26f, kEyeWhite, false));
}

// Three colours make the whole animal: the horns are the belly colour moved 40 percent toward
// white, and the far wing is the near one darkened by a fifth, which sets it back.
std::vector<LookPart> Dragon(Color body, Color belly, Color wing) {
    const Color horn = Shade(belly, 0.4f);
    std::vector<LookPart> parts;
    // Far side first, so the near wing and legs overlap the body.
    parts.push_back(Poly({{0.0f, 0.04f}, {-0.16f, 0.42f}, {0.12f, 0.24f}}, Shade(wing, -0.2f)));
    // The tail's wide end reaches into the body's oval, which is pushed after it and hides the
    // joint.
    parts.push_back(Poly({{-0.2f, -0.02f}, {-0.47f, 0.07f}, {-0.2f, -0.24f}}, body));
    parts.push_back(Poly({{-0.5f, 0.12f}, {-0.47f, -0.02f}, {-0.38f, 0.1f}}, wing));  // tail tip
    parts.push_back(Oval(-0.05f, -0.15f, 0.58f, 0.5f, body));
    parts.push_back(Oval(0.02f, -0.21f, 0.36f, 0.3f, belly, false));
    // The legs follow the belly patch, so they stand in front of it, and their lower edge at -0.5
    // puts the feet on the floor of the box.
    parts.push_back(Pill(-0.24f, -0.5f, 0.14f, 0.2f, body));
    parts.push_back(Pill(0.05f, -0.5f, 0.14f, 0.2f, body));
    parts.push_back(Poly({{-0.12f, 0.0f}, {-0.38f, 0.45f}, {-0.02f, 0.33f}, {0.08f, 0.1f}}, wing));  // near wing
    // Both horns go in before the head. Their bases lie around y = 0.3, under the head's top at
    // 0.33, so the horns seem to grow out of it.
    parts.push_back(Poly({{0.17f, 0.26f}, {0.17f, 0.47f}, {0.26f, 0.31f}}, horn));
    parts.push_back(Poly({{0.3f, 0.3f}, {0.35f, 0.48f}, {0.39f, 0.28f}}, horn));
    parts.push_back(Oval(0.28f, 0.12f, 0.42f, 0.42f, body));  // head
    parts.push_back(Oval(0.385f, 0.03f, 0.22f, 0.18f, body));  // snout
    parts.push_back(Oval(0.465f, 0.06f, 0.025f, 0.03f, kPupil, false));
    parts.push_back(Oval(0.33f, 0.0f, 0.08f, 0.05f, kBlush, false));
    AddEye(parts, 0.3f, 0.17f, 0.15f);
    return parts;
}

// Wings for arms and one strong pair of legs: a slim body under a big raised
// bat wing, a long neck and a spade-tipped tail.
std::vector<LookPart> Wyvern(Color body, Color belly, Color wing) {
    // Two shades worked out once: horns lighter than the belly, and a far wing darker than the
    // near one.
    const Color horn = Shade(belly, 0.4f), farWing = Shade(wing, -0.2f);
    std::vector<LookPart> parts;
    parts.push_back(Poly({{0.02f, 0.06f}, {0.02f, 0.5f}, {0.2f, 0.26f}}, farWing));
    parts.push_back(Poly({{-0.1f, -0.04f}, {-0.42f, -0.2f}, {-0.08f, -0.22f}}, body));  // tail
    parts.push_back(Poly({{-0.5f, -0.14f}, {-0.36f, -0.1f}, {-0.4f, -0.3f}}, wing));     // its spade
    // The far leg and its foot come before the body and are 15 percent darker. The near pair comes
    // after the body in the full colour, and that order is what gives the two legs depth.
    parts.push_back(Pill(-0.12f, -0.46f, 0.1f, 0.26f, Shade(body, -0.15f)));           // far leg
    parts.push_back(Pill(-0.18f, -0.5f, 0.14f, 0.07f, Shade(body, -0.15f)));
    parts.push_back(Oval(-0.02f, -0.14f, 0.44f, 0.34f, body));
    parts.push_back(Oval(0.04f, -0.19f, 0.26f, 0.16f, belly, false));
    parts.push_back(Pill(0.02f, -0.46f, 0.11f, 0.28f, body));  // near leg
    parts.push_back(Pill(0.0f, -0.5f, 0.16f, 0.07f, body));
    // Two of the points lie inside the body and two inside the head's oval, so the neck joins both
    // without a gap. Hull puts the corners in order.
    parts.push_back(Poly(Hull({{0.06f, -0.06f}, {0.2f, -0.04f}, {0.36f, 0.2f}, {0.22f, 0.26f}}), body));  // neck
    // The near wing: three panels fanned from the wrist; their edges are the fingers.
    const Vec2 wrist{-0.1f, 0.5f};
    // Neighbouring panels share the wrist and one lower corner, (-0.16, 0.1) and then (-0.36,
    // 0.12). Move a shared corner in both panels, or a slit opens in the wing.
    parts.push_back(Poly({wrist, {0.06f, 0.04f}, {-0.16f, 0.1f}}, wing));
    parts.push_back(Poly({wrist, {-0.16f, 0.1f}, {-0.36f, 0.12f}}, wing));
    parts.push_back(Poly({wrist, {-0.36f, 0.12f}, {-0.5f, 0.3f}}, wing));
    parts.push_back(Poly({{0.28f, 0.34f}, {0.1f, 0.46f}, {0.34f, 0.4f}}, horn));
    parts.push_back(Oval(0.34f, 0.27f, 0.26f, 0.26f, body));  // head
    parts.push_back(Poly(Hull({{0.38f, 0.33f}, {0.5f, 0.22f}, {0.36f, 0.16f}}), body));  // beak of a snout
    parts.push_back(Oval(0.46f, 0.23f, 0.02f, 0.025f, kPupil, false));
    AddEye(parts, 0.34f, 0.3f, 0.12f);
    return parts;
}

// A long body that winds along the ground in rings, fins along its back, a
// maned head with antlers and whiskers. The box is twice as wide as high, so
// round parts are half as wide as they are high in it.
std::vector<LookPart> Serpent(Color body, Color belly, Color accent) {
    std::vector<LookPart> parts;
    // The body is a chain of this many ovals, from the tail at index 0 to the neck at index 8.
    // Dividing by kRings - 1 makes u reach exactly 1 at the last ring.
    constexpr int kRings = 9;
    struct Ring {
        float x, y, h;
    };
    Ring rings[kRings];
    for (int i = 0; i < kRings; ++i) {
        const float u = static_cast<float>(i) / (kRings - 1);
        // x runs evenly from -0.42 to 0.22, a sine of one and a quarter waves makes the body wind,
        // and the cubic term lifts the front. At u = 0 the ring sits at y = -0.24 with height
        // 0.16. At u = 1 it is at -0.24 + 0.07 + 0.34 = 0.17 with height 0.34, right behind the
        // head.
        rings[i] = {-0.42f + 0.64f * u, -0.24f + 0.07f * std::sin(2 * kHalfTurn * u * 1.25f) + 0.34f * u * u * u,
                    0.16f + 0.18f * u};
    }
    parts.push_back(Poly({{-0.5f, -0.06f}, {-0.4f, -0.2f}, {-0.48f, -0.36f}}, accent));  // tail tuft
    // A fin on every second ring, five in all. They are pushed before any ring, so the rings hide
    // their bases and the tips stand 0.1 above the ring's top.
    for (int i = 0; i < kRings; i += 2) {
        const Ring& r = rings[i];
        parts.push_back(Poly({{r.x - r.h * 0.22f, r.y + r.h * 0.3f}, {r.x - r.h * 0.05f, r.y + r.h * 0.5f + 0.1f},
                              {r.x + r.h * 0.2f, r.y + r.h * 0.3f}},
                             accent));
    }
    // From tail to head, so each ring overlaps the one behind it. The centres are 0.08 apart and
    // the thinnest ring is 0.8 * 0.16 = 0.128 wide, so the chain has no gaps. Changing kRings
    // changes that spacing.
    for (int i = 0; i < kRings; ++i) {
        const Ring& r = rings[i];
        parts.push_back(Oval(r.x, r.y, r.h * 0.8f, r.h, body));
        parts.push_back(Oval(r.x + r.h * 0.06f, r.y - r.h * 0.22f, r.h * 0.56f, r.h * 0.4f, belly, false));
    }
    // Mane, antlers, head, snout, whiskers.
    parts.push_back(Poly({{0.26f, 0.3f}, {0.14f, 0.42f}, {0.22f, 0.1f}}, accent));
    parts.push_back(Poly({{0.24f, 0.14f}, {0.12f, 0.2f}, {0.22f, -0.02f}}, accent));
    parts.push_back(Poly({{0.28f, 0.3f}, {0.24f, 0.48f}, {0.31f, 0.32f}}, Shade(belly, 0.4f)));
    parts.push_back(Poly({{0.24f, 0.42f}, {0.19f, 0.46f}, {0.25f, 0.38f}}, Shade(belly, 0.4f)));
    parts.push_back(Poly({{0.33f, 0.31f}, {0.36f, 0.48f}, {0.37f, 0.3f}}, Shade(belly, 0.4f)));
    parts.push_back(Oval(0.31f, 0.19f, 0.2f, 0.38f, body));
    parts.push_back(Oval(0.41f, 0.13f, 0.17f, 0.22f, body));
    parts.push_back(Poly({{0.46f, 0.07f}, {0.5f, -0.2f}, {0.48f, 0.06f}}, belly, false));
    parts.push_back(Poly({{0.42f, 0.05f}, {0.36f, -0.18f}, {0.44f, 0.05f}}, belly, false));
    parts.push_back(Oval(0.475f, 0.15f, 0.012f, 0.03f, kPupil, false));
    // The aspect of 0.5 halves the eye's width for the wide box, as the head's oval is narrowed
    // too.
    AddEye(parts, 0.33f, 0.22f, 0.15f, 0.5f);
    return parts;
}

// A robot dragon: plated body on two legs, metal fins for wings, a cannon of
// a tail, a jaw and one big friendly eye.
std::vector<LookPart> Mecha(Color body, Color paint, Color joint) {
    // The darker body shade sets the tail cannon, the legs and the jaw apart from the plates.
    const Color dark = Shade(body, -0.25f);
    std::vector<LookPart> parts;
    parts.push_back(Poly({{-0.16f, 0.1f}, {-0.4f, 0.46f}, {-0.02f, 0.2f}}, Shade(paint, -0.2f)));  // far fin
    parts.push_back(Pill(-0.5f, -0.22f, 0.26f, 0.12f, dark));  // tail cannon
    parts.push_back(Pill(-0.28f, -0.5f, 0.16f, 0.24f, dark));
    parts.push_back(Pill(0.06f, -0.5f, 0.16f, 0.24f, dark));
    // The feet are wider than the legs and pushed after them, so they cover the legs' lower ends.
    parts.push_back(Pill(-0.32f, -0.5f, 0.22f, 0.08f, joint));
    parts.push_back(Pill(0.02f, -0.5f, 0.22f, 0.08f, joint));
    parts.push_back(Pill(-0.36f, -0.34f, 0.62f, 0.44f, body));
    parts.push_back(Pill(-0.2f, -0.28f, 0.36f, 0.18f, paint));  // chest plate
    parts.push_back(Oval(-0.02f, -0.19f, 0.08f, 0.08f, Shade(paint, 0.6f), false));
    parts.push_back(Poly({{-0.22f, 0.04f}, {-0.48f, 0.42f}, {-0.3f, 0.34f}, {0.04f, 0.08f}}, paint));  // near fin
    // The neck runs from y = -0.02 to 0.18 and the head box starts at 0.12. The head is pushed
    // later and hides the overlap.
    parts.push_back(Pill(0.1f, -0.02f, 0.14f, 0.2f, joint));  // neck
    parts.push_back(Pill(0.18f, 0.44f, 0.03f, 0.06f, joint, false));  // antenna
    // The ball covers most of the antenna's stick, which rises from the head's top at y = 0.44 to
    // the top of the box.
    parts.push_back(Oval(0.195f, 0.47f, 0.06f, 0.06f, paint));
    parts.push_back(Pill(0.06f, 0.12f, 0.4f, 0.32f, body));  // head
    parts.push_back(Pill(0.22f, 0.06f, 0.28f, 0.12f, dark));  // jaw
    parts.push_back(Pill(0.08f, 0.36f, 0.3f, 0.08f, paint, false));
    AddEye(parts, 0.3f, 0.26f, 0.13f);
    return parts;
}

// A wide foot under a dome, both 0.96 across, so the sides line up. The dome is pushed second and
// hides the foot's upper edge. The one highlight is the second colour moved halfway to white.
std::vector<LookPart> Slime(Color body, Color shine, Color accent) {
    std::vector<LookPart> parts;
    parts.push_back(Pill(-0.48f, -0.5f, 0.96f, 0.3f, Shade(body, -0.1f)));
    parts.push_back(Oval(0.0f, -0.12f, 0.96f, 0.76f, body));
    parts.push_back(Oval(-0.22f, 0.08f, 0.16f, 0.12f, Shade(shine, 0.5f), false));
    AddEye(parts, -0.12f, -0.08f, 0.16f);
    AddEye(parts, 0.14f, -0.08f, 0.16f);
    parts.push_back(Oval(0.01f, -0.28f, 0.14f, 0.06f, accent, false));
    return parts;
}

// Upright figures: legs, body, head, with a hat, hood or ears by family.
std::vector<LookPart> Humanoid(std::string_view family, Color body, Color cloth, Color accent) {
    std::vector<LookPart> parts;
    // A skeleton has a fixed bone colour, so its first colour is not used. For the other families
    // that colour is the skin.
    const Color skin = family == "skeleton" ? Color{236, 232, 220, 255} : body;
    parts.push_back(Pill(-0.2f, -0.5f, 0.14f, 0.26f, Shade(cloth, -0.2f)));
    parts.push_back(Pill(0.06f, -0.5f, 0.14f, 0.26f, Shade(cloth, -0.2f)));
    // The robe goes over the legs and under the torso. The torso box covers its middle, so what
    // shows is the hem flaring out below y = -0.3.
    if (family == "lady" || family == "lich") parts.push_back(Poly({{-0.3f, -0.42f}, {0.3f, -0.42f}, {0.0f, 0.12f}}, cloth));
    parts.push_back(Pill(-0.24f, -0.3f, 0.48f, 0.4f, cloth));
    // The ears are pushed before the head, whose oval hides their inner corners.
    if (family == "goblin" || family == "orc") {
        parts.push_back(Poly({{-0.22f, 0.2f}, {-0.44f, 0.36f}, {-0.16f, 0.32f}}, skin));
        parts.push_back(Poly({{0.22f, 0.2f}, {0.44f, 0.36f}, {0.16f, 0.32f}}, skin));
    }
    parts.push_back(Oval(0.0f, 0.22f, 0.48f, 0.44f, skin));
    // The hood comes after the head and covers its top. Its base is 0.56 wide against the head's
    // 0.48, so it juts out on both sides.
    if (family == "lich") parts.push_back(Poly({{-0.28f, 0.26f}, {0.28f, 0.26f}, {0.0f, 0.5f}}, accent));
    if (family == "lady") parts.push_back(Oval(0.0f, 0.42f, 0.36f, 0.14f, accent));
    // Tusks centred at x = 0.1 and 0.22. Like the eyes they sit right of the middle, which turns
    // the face toward +x.
    if (family == "orc") {
        parts.push_back(Poly({{0.06f, 0.06f}, {0.1f, 0.16f}, {0.14f, 0.06f}}, Color::White()));
        parts.push_back(Poly({{0.18f, 0.06f}, {0.22f, 0.16f}, {0.26f, 0.06f}}, Color::White()));
    }
    // The eyes come last because the hood's lower edge at 0.26 crosses them; pushed earlier, they
    // would be partly covered.
    AddEye(parts, 0.02f, 0.24f, 0.12f);
    AddEye(parts, 0.17f, 0.24f, 0.12f);
    return parts;
}

// Round beasts: a body, a head and whatever tells the family apart.
std::vector<LookPart> Beast(std::string_view family, Color body, Color belly, Color accent) {
    std::vector<LookPart> parts;
    // Fish, bird and elemental build their whole figure and return. A family matching none of them
    // falls through to the four-legged shape at the end, so this function has a figure for any
    // name.
    if (family == "fish") {
        parts.push_back(Poly({{-0.3f, 0.0f}, {-0.5f, 0.3f}, {-0.5f, -0.3f}}, accent));
        parts.push_back(Poly({{-0.1f, 0.2f}, {0.05f, 0.42f}, {0.15f, 0.2f}}, accent));
        parts.push_back(Oval(0.05f, 0.0f, 0.8f, 0.62f, body));
        parts.push_back(Oval(0.08f, -0.14f, 0.5f, 0.24f, belly, false));
        AddEye(parts, 0.24f, 0.06f, 0.14f);
        return parts;
    }
    if (family == "bird") {
        parts.push_back(Pill(-0.08f, -0.5f, 0.06f, 0.2f, accent));
        parts.push_back(Pill(0.06f, -0.5f, 0.06f, 0.2f, accent));
        // The tail and the near wing use the same darkened body colour. The tail is pushed before
        // the body and the wing after it, so one sits behind and the other lies on top.
        parts.push_back(Poly({{-0.3f, 0.0f}, {-0.5f, 0.2f}, {-0.46f, -0.1f}}, Shade(body, -0.2f)));
        parts.push_back(Oval(-0.02f, -0.08f, 0.64f, 0.6f, body));
        parts.push_back(Oval(0.04f, -0.16f, 0.36f, 0.32f, belly, false));
        parts.push_back(Poly({{-0.2f, 0.02f}, {0.04f, 0.12f}, {0.0f, -0.16f}}, Shade(body, -0.2f)));
        parts.push_back(Oval(0.2f, 0.22f, 0.36f, 0.34f, body));
        parts.push_back(Poly({{0.34f, 0.26f}, {0.5f, 0.18f}, {0.34f, 0.12f}}, accent));
        AddEye(parts, 0.24f, 0.26f, 0.12f);
        return parts;
    }
    if (family == "elemental") {
        // The two flames start behind the body, whose top is at y = 0.2, and show above it with
        // tips at 0.4 and 0.48. Uneven heights keep the outline from looking like a pair of ears.
        parts.push_back(Poly({{-0.36f, -0.3f}, {-0.2f, 0.4f}, {0.0f, -0.1f}}, accent));
        parts.push_back(Poly({{0.0f, -0.1f}, {0.18f, 0.48f}, {0.36f, -0.3f}}, accent));
        parts.push_back(Oval(0.0f, -0.14f, 0.72f, 0.68f, body));
        parts.push_back(Oval(0.0f, -0.2f, 0.4f, 0.36f, belly, false));
        AddEye(parts, -0.06f, -0.04f, 0.13f);
        AddEye(parts, 0.12f, -0.04f, 0.13f);
        return parts;
    }
    // pig, pet and whatever else: a round body with a face.
    const bool pig = family == "pig";
    // The legs go behind the body here, and a darker shade keeps them readable where they meet it.
    parts.push_back(Pill(-0.26f, -0.5f, 0.14f, 0.18f, Shade(body, -0.15f)));
    parts.push_back(Pill(0.1f, -0.5f, 0.14f, 0.18f, Shade(body, -0.15f)));
    parts.push_back(Oval(-0.04f, -0.12f, 0.74f, 0.6f, body));
    parts.push_back(Oval(0.0f, -0.2f, 0.4f, 0.3f, belly, false));
    // One ear, its base hidden by the head pushed next. A pig's ear takes the skin colour, while
    // other beasts show their accent there.
    parts.push_back(Poly({{0.1f, 0.2f}, {0.16f, 0.44f}, {0.26f, 0.22f}}, pig ? body : accent));
    parts.push_back(Oval(0.24f, 0.12f, 0.44f, 0.42f, body));
    if (pig) parts.push_back(Oval(0.42f, 0.06f, 0.14f, 0.12f, Shade(body, 0.25f)));
    parts.push_back(Oval(0.32f, 0.0f, 0.08f, 0.05f, kBlush, false));
    AddEye(parts, 0.28f, 0.18f, 0.14f);
    return parts;
}

// ---- heads -----------------------------------------------------------------
// A unit's head in a square box, facing right: the picture of its soul pieces
// and of its catalogue slot. Each family keeps what tells it apart on the
// field (horns and a wing, a beak and finger-panelled wing, antlers and a
// mane, one robot eye, fins, a crest, ears), all in the unit's own colours,
// with a bit of neck so it reads as a creature and not a mask.

std::vector<LookPart> DragonHead(Color body, Color belly, Color wing) {
    // The same horn shade as on the full figure, so the head icon and the field sprite match.
    const Color horn = Shade(belly, 0.4f);
    std::vector<LookPart> parts;
    // The wing raised behind: two panels from its wrist, their edges the fingers.
    const Vec2 wrist{-0.2f, 0.5f};
    // The two panels share the edge from the wrist to (-0.36, 0.12). The second is a little
    // lighter, so the fold shows.
    parts.push_back(Poly({wrist, {-0.5f, 0.08f}, {-0.36f, 0.12f}}, wing));
    parts.push_back(Poly({wrist, {-0.36f, 0.12f}, {-0.18f, 0.2f}}, Shade(wing, 0.12f)));
    parts.push_back(Poly({{0.14f, 0.24f}, {0.22f, 0.46f}, {0.28f, 0.2f}}, Shade(horn, -0.12f)));
    parts.push_back(Oval(-0.2f, -0.3f, 0.46f, 0.4f, body));  // neck
    parts.push_back(Oval(-0.12f, -0.38f, 0.26f, 0.2f, belly, false));
    parts.push_back(Oval(-0.04f, 0.04f, 0.66f, 0.62f, body));
    // The near horn follows the head oval and stands in front of it. The far horn went in before
    // the head, slightly darker, and shows from behind.
    parts.push_back(Poly({{0.02f, 0.28f}, {0.06f, 0.5f}, {0.18f, 0.26f}}, horn));
    parts.push_back(Oval(0.25f, -0.1f, 0.48f, 0.36f, body));  // snout
    parts.push_back(Oval(0.26f, -0.22f, 0.34f, 0.1f, belly, false));
    parts.push_back(Oval(0.42f, -0.03f, 0.045f, 0.055f, kPupil, false));
    parts.push_back(Oval(0.08f, -0.14f, 0.14f, 0.08f, kBlush, false));
    // At 0.24 the eye is much larger than the 0.15 of the full figure, because a head icon has to
    // read at a small size.
    AddEye(parts, 0.02f, 0.1f, 0.24f);
    return parts;
}

std::vector<LookPart> WyvernHead(Color body, Color belly, Color wing) {
    const Color horn = Shade(belly, 0.4f);
    std::vector<LookPart> parts;
    const Vec2 wrist{-0.36f, 0.5f};
    parts.push_back(Poly({wrist, {-0.5f, 0.02f}, {-0.32f, 0.0f}}, wing));
    parts.push_back(Poly({wrist, {-0.32f, 0.0f}, {-0.14f, 0.02f}}, wing));
    // The neck is cut flat at the bottom of the box and its upper corners reach under the head's
    // oval. Its belly stripe must come after it, and the head after both.
    parts.push_back(Poly(Hull({{-0.32f, -0.5f}, {0.04f, -0.5f}, {0.08f, -0.04f}, {-0.16f, 0.02f}}), body));  // neck
    parts.push_back(Pill(-0.14f, -0.44f, 0.12f, 0.36f, belly, false));
    parts.push_back(Poly({{-0.04f, 0.22f}, {-0.46f, 0.4f}, {0.02f, 0.34f}}, horn));  // swept back
    parts.push_back(Oval(0.02f, 0.1f, 0.5f, 0.48f, body));
    // The hull joins the points into one wedge from inside the head to the beak's tip at x = 0.5,
    // the right edge of the box.
    parts.push_back(Poly(Hull({{0.12f, 0.28f}, {0.5f, 0.02f}, {0.44f, -0.04f}, {0.1f, -0.1f}}), body));  // beak of a snout
    parts.push_back(Oval(0.4f, 0.04f, 0.04f, 0.05f, kPupil, false));
    AddEye(parts, 0.06f, 0.16f, 0.2f);
    return parts;
}

std::vector<LookPart> SerpentHead(Color body, Color belly, Color accent) {
    const Color antler = Shade(belly, 0.4f);
    std::vector<LookPart> parts;
    // Three spikes fan out backwards. Their inner corners end up under the head and the body ring,
    // which are pushed later.
    parts.push_back(Poly({{-0.16f, 0.3f}, {-0.5f, 0.4f}, {-0.2f, 0.08f}}, accent));  // the mane
    parts.push_back(Poly({{-0.2f, 0.12f}, {-0.5f, 0.02f}, {-0.2f, -0.14f}}, accent));
    parts.push_back(Poly({{-0.2f, -0.08f}, {-0.44f, -0.34f}, {-0.06f, -0.24f}}, accent));
    parts.push_back(Oval(-0.14f, -0.34f, 0.4f, 0.32f, body));  // a ring of the body
    parts.push_back(Oval(-0.1f, -0.42f, 0.26f, 0.14f, belly, false));
    parts.push_back(Poly({{-0.06f, 0.26f}, {-0.14f, 0.5f}, {0.04f, 0.3f}}, antler));
    parts.push_back(Poly({{-0.11f, 0.4f}, {-0.26f, 0.46f}, {-0.1f, 0.34f}}, antler));
    parts.push_back(Poly({{0.1f, 0.28f}, {0.14f, 0.5f}, {0.2f, 0.26f}}, antler));
    parts.push_back(Oval(-0.02f, 0.06f, 0.5f, 0.56f, body));
    parts.push_back(Oval(0.25f, -0.02f, 0.46f, 0.3f, body));  // long snout
    parts.push_back(Poly({{0.38f, -0.12f}, {0.5f, -0.46f}, {0.43f, -0.12f}}, belly, false));  // whiskers
    parts.push_back(Poly({{0.26f, -0.14f}, {0.16f, -0.44f}, {0.31f, -0.14f}}, belly, false));
    parts.push_back(Oval(0.44f, 0.04f, 0.04f, 0.05f, kPupil, false));
    // The head is drawn in a square box, so the eye keeps its default aspect, unlike the one on
    // the full figure in the wide box.
    AddEye(parts, 0.02f, 0.12f, 0.2f);
    return parts;
}

std::vector<LookPart> MechaHead(Color body, Color paint, Color joint) {
    const Color dark = Shade(body, -0.25f);
    std::vector<LookPart> parts;
    parts.push_back(Poly({{-0.3f, -0.04f}, {-0.5f, 0.4f}, {-0.2f, 0.26f}}, paint));  // fin
    // The shoulder plate stands on the bottom edge of the box and the neck overlaps it. The head
    // plate then covers the neck's top, so the three read as one stack.
    parts.push_back(Pill(-0.48f, -0.5f, 0.6f, 0.16f, body));  // shoulder
    parts.push_back(Pill(-0.38f, -0.46f, 0.34f, 0.06f, paint, false));
    parts.push_back(Pill(-0.14f, -0.42f, 0.2f, 0.2f, joint));  // neck
    parts.push_back(Pill(-0.02f, 0.3f, 0.04f, 0.12f, joint, false));  // antenna
    // The ball centred at y = 0.44 hides the tip of the stick below it, which ends at 0.42.
    parts.push_back(Oval(0.0f, 0.44f, 0.1f, 0.1f, paint));
    parts.push_back(Pill(-0.3f, -0.26f, 0.66f, 0.58f, body));
    parts.push_back(Pill(0.06f, -0.36f, 0.42f, 0.18f, dark));  // jaw
    parts.push_back(Pill(-0.26f, 0.2f, 0.5f, 0.07f, paint, false));
    parts.push_back(Oval(-0.18f, -0.08f, 0.08f, 0.08f, joint, false));  // a bolt
    AddEye(parts, 0.12f, 0.04f, 0.22f);
    return parts;
}

std::vector<LookPart> FishHead(Color body, Color belly, Color accent) {
    std::vector<LookPart> parts;
    parts.push_back(Poly({{-0.32f, 0.18f}, {-0.12f, 0.5f}, {0.1f, 0.26f}}, accent));  // dorsal fin
    parts.push_back(Oval(-0.06f, 0.0f, 0.88f, 0.76f, body));
    parts.push_back(Oval(0.02f, -0.2f, 0.6f, 0.28f, belly, false));
    // A tall, thin oval without an outline reads as a slit. It must follow the body, whose darker
    // shade it is.
    parts.push_back(Oval(-0.24f, 0.0f, 0.06f, 0.4f, Shade(body, -0.22f), false));  // gill
    parts.push_back(Poly({{-0.12f, -0.08f}, {-0.4f, -0.3f}, {-0.1f, -0.26f}}, accent));
    parts.push_back(Oval(0.33f, -0.08f, 0.08f, 0.06f, Shade(body, -0.4f), false));  // mouth
    AddEye(parts, 0.14f, 0.08f, 0.22f);
    return parts;
}

std::vector<LookPart> BirdHead(Color body, Color belly, Color accent) {
    std::vector<LookPart> parts;
    // The crest's bases are covered by the head oval pushed further down, so only the feathers'
    // ends stand out.
    parts.push_back(Poly({{-0.14f, 0.28f}, {-0.34f, 0.5f}, {0.0f, 0.36f}}, accent));  // crest
    parts.push_back(Poly({{-0.02f, 0.32f}, {0.02f, 0.5f}, {0.12f, 0.32f}}, accent));
    parts.push_back(Poly({{-0.5f, -0.06f}, {-0.28f, 0.08f}, {-0.2f, -0.3f}}, Shade(body, -0.2f)));  // a wing
    parts.push_back(Oval(-0.14f, -0.3f, 0.6f, 0.4f, body));
    parts.push_back(Oval(-0.06f, -0.36f, 0.36f, 0.26f, belly, false));
    parts.push_back(Oval(-0.04f, 0.06f, 0.62f, 0.6f, body));
    parts.push_back(Poly({{0.2f, 0.14f}, {0.5f, 0.0f}, {0.2f, -0.1f}}, accent));  // beak
    parts.push_back(Oval(0.04f, -0.12f, 0.12f, 0.07f, kBlush, false));
    AddEye(parts, 0.02f, 0.12f, 0.22f);
    return parts;
}

// Pets and whatever else is round: a face, nearly from the front, with ears.
std::vector<LookPart> BeastHead(bool pig, Color body, Color belly, Color accent) {
    // A pig's ears are its own skin, slightly darkened; any other round beast wears its accent
    // colour there.
    const Color ear = pig ? Shade(body, -0.1f) : accent;
    std::vector<LookPart> parts;
    parts.push_back(Poly({{-0.34f, 0.1f}, {-0.4f, 0.48f}, {-0.08f, 0.3f}}, ear));
    parts.push_back(Poly({{0.08f, 0.3f}, {0.36f, 0.48f}, {0.32f, 0.1f}}, ear));
    parts.push_back(Oval(-0.04f, -0.4f, 0.6f, 0.2f, body));
    parts.push_back(Oval(0.0f, 0.0f, 0.8f, 0.72f, body));
    // The same oval serves two purposes: on a pig it is a lighter, outlined snout, and on others a
    // belly-coloured muzzle without an outline.
    parts.push_back(Oval(0.04f, -0.16f, 0.36f, 0.24f, pig ? Shade(body, 0.25f) : belly, pig));
    parts.push_back(Oval(0.04f, -0.1f, 0.1f, 0.07f, kPupil, false));  // nose
    parts.push_back(Oval(-0.24f, -0.1f, 0.12f, 0.07f, kBlush, false));
    parts.push_back(Oval(0.3f, -0.1f, 0.12f, 0.07f, kBlush, false));
    AddEye(parts, -0.16f, 0.08f, 0.18f);
    AddEye(parts, 0.2f, 0.08f, 0.18f);
    return parts;
}

// ---- breaths ---------------------------------------------------------------

struct Element {
    // A view and not a copy. For an element without a palette it points into the caller's sprite
    // name, so an Element must not outlive that string.
    std::string_view name;
    // The ball's main colour, its lighter heart, and the base colour for the rings of the glow.
    Color body, core, glow;
};

// One flat colour per element, a lighter heart and the glow around it.
constexpr Element kElements[] = {
    {"fire", {255, 112, 36, 255}, {255, 214, 80, 255}, {255, 190, 70, 255}},
    {"ice", {150, 214, 250, 255}, {238, 250, 255, 255}, {160, 225, 255, 255}},
    {"lightning", {250, 214, 40, 255}, {255, 255, 214, 255}, {255, 240, 110, 255}},
    {"poison", {126, 200, 60, 255}, {214, 248, 140, 255}, {150, 230, 80, 255}},
    {"water", {50, 140, 230, 255}, {170, 222, 255, 255}, {80, 170, 255, 255}},
    {"dark", {84, 40, 132, 255}, {180, 124, 240, 255}, {150, 80, 220, 255}},
    {"holy", {255, 232, 140, 255}, {255, 255, 246, 255}, {255, 240, 170, 255}},
    {"rock", {150, 118, 88, 255}, {196, 170, 134, 255}, {206, 176, 126, 255}},
    {"wind", {176, 238, 210, 255}, {246, 255, 250, 255}, {190, 250, 222, 255}},
};

// A linear search over a handful of entries. The fallback palette keeps the name asked for, so
// BreathBall finds no branch for it and draws the plain ball.
Element ElementFor(std::string_view name, Color fallback) {
    for (const Element& e : kElements)
        if (e.name == name) return e;
    // An element without a palette yet still reads as a ball of its sprite's colour.
    return {name, fallback, Shade(fallback, 0.55f), fallback};
}

// The ball flies toward +x (the renderer turns it along its flight); the
// tail, where there is one, trails behind.
std::vector<LookPart> BreathBall(const Element& e) {
    // The branches match by name, and each name in kElements has one. An entry added there without
    // a branch here gets its colours on the plain round ball at the end.
    const std::string_view n = e.name;
    const Color white{255, 255, 255, 220};
    std::vector<LookPart> parts;
    if (n == "fire") {
        // The ellipse ends at x = 0.12 - 0.36 = -0.24 and the tip at -0.5 draws it out into the
        // tail. The core is a smaller drop inside, with a near-white oval on top as the hottest
        // spot.
        parts.push_back(Teardrop(0.12f, 0.0f, 0.36f, 0.44f, {-0.5f, 0.0f}, e.body));
        parts.push_back(Teardrop(0.16f, -0.02f, 0.22f, 0.28f, {-0.26f, 0.02f}, e.core, false));
        parts.push_back(Oval(0.2f, -0.02f, 0.16f, 0.2f, {255, 250, 220, 255}, false));
    } else if (n == "water") {
        parts.push_back(Teardrop(0.1f, 0.0f, 0.38f, 0.44f, {-0.5f, 0.0f}, e.body));
        parts.push_back(Oval(0.14f, -0.12f, 0.4f, 0.3f, Shade(e.body, 0.25f), false));
        parts.push_back(Oval(0.22f, 0.18f, 0.16f, 0.14f, white, false));
    } else if (n == "ice") {
        // A six-sided crystal. The two unoutlined triangles after it are facets, a light one above
        // and a shaded one below.
        parts.push_back(Poly({{0.5f, 0.0f}, {0.22f, 0.42f}, {-0.28f, 0.34f}, {-0.5f, 0.0f}, {-0.28f, -0.34f}, {0.22f, -0.42f}},
                             e.body));
        parts.push_back(Poly({{0.46f, 0.0f}, {0.2f, 0.36f}, {-0.04f, 0.08f}}, e.core, false));
        parts.push_back(Poly({{-0.46f, 0.0f}, {-0.26f, -0.3f}, {0.0f, -0.1f}}, Shade(e.body, 0.35f), false));
    } else if (n == "lightning") {
        parts.push_back(Oval(0.04f, 0.0f, 0.82f, 0.86f, e.body));
        // The bolt is two triangles, the second being the first turned half round the centre:
        // (0.16, 0.4) becomes (-0.16, -0.4). Change both together to keep the zigzag even.
        parts.push_back(Poly({{0.16f, 0.4f}, {-0.14f, -0.04f}, {0.12f, 0.06f}}, e.core, false));
        parts.push_back(Poly({{-0.12f, -0.06f}, {0.14f, 0.04f}, {-0.16f, -0.4f}}, e.core, false));
    } else if (n == "poison") {
        // Two small bubbles trail behind. The main ball comes after them and overlaps their edges.
        parts.push_back(Oval(-0.36f, 0.18f, 0.2f, 0.22f, e.body));
        parts.push_back(Oval(-0.4f, -0.2f, 0.16f, 0.18f, e.body));
        parts.push_back(Oval(0.1f, 0.0f, 0.76f, 0.84f, e.body));
        parts.push_back(Oval(0.22f, 0.16f, 0.18f, 0.16f, e.core, false));
        parts.push_back(Oval(0.0f, -0.18f, 0.12f, 0.1f, e.core, false));
    } else if (n == "dark") {
        parts.push_back(Teardrop(0.06f, 0.0f, 0.42f, 0.45f, {-0.5f, 0.14f}, e.body));
        // Light inside dark, then darker still in the middle: the middle oval is cut down to a
        // ring by the one on top of it.
        parts.push_back(Oval(0.08f, 0.0f, 0.56f, 0.6f, Shade(e.core, -0.3f), false));
        parts.push_back(Oval(0.1f, 0.0f, 0.3f, 0.32f, Shade(e.body, -0.5f), false));
        parts.push_back(Oval(0.22f, 0.2f, 0.12f, 0.1f, e.core, false));
    } else if (n == "holy") {
        parts.push_back(Oval(0.0f, 0.0f, 0.78f, 0.84f, e.body));
        // Two thin diamonds cross at the centre, and the small oval after them rounds off the
        // crossing.
        parts.push_back(Poly({{0.46f, 0.0f}, {0.0f, 0.08f}, {-0.46f, 0.0f}, {0.0f, -0.08f}}, e.core, false));
        parts.push_back(Poly({{0.0f, 0.48f}, {-0.07f, 0.0f}, {0.0f, -0.48f}, {0.07f, 0.0f}}, e.core, false));
        parts.push_back(Oval(0.0f, 0.0f, 0.22f, 0.24f, e.core, false));
    } else if (n == "rock") {
        // Seven uneven corners give the lump its outline. The lighter top face and the dark crack
        // are laid over it without outlines.
        parts.push_back(Poly(Hull({{0.46f, 0.06f}, {0.3f, 0.4f}, {-0.06f, 0.46f}, {-0.4f, 0.28f}, {-0.48f, -0.1f},
                                   {-0.22f, -0.44f}, {0.24f, -0.4f}}),
                             e.body));
        parts.push_back(Poly(Hull({{0.28f, 0.34f}, {-0.04f, 0.4f}, {-0.3f, 0.2f}, {0.04f, 0.1f}}), e.core, false));
        parts.push_back(Poly({{-0.12f, -0.08f}, {0.16f, -0.24f}, {0.18f, -0.18f}, {-0.1f, -0.03f}}, Shade(e.body, -0.4f),
                             false));
    } else if (n == "wind") {
        parts.push_back(Teardrop(0.12f, 0.0f, 0.36f, 0.42f, {-0.5f, 0.0f}, e.body));
        parts.push_back(Oval(0.16f, 0.0f, 0.4f, 0.44f, e.core, false));
        parts.push_back(Oval(0.18f, 0.02f, 0.2f, 0.22f, e.body, false));
        parts.push_back(Pill(-0.46f, 0.1f, 0.44f, 0.08f, e.core, false));
        parts.push_back(Pill(-0.36f, -0.18f, 0.36f, 0.08f, e.core, false));
    } else {
        parts.push_back(Oval(0.0f, 0.0f, 0.9f, 0.9f, e.body));
        parts.push_back(Oval(0.1f, 0.08f, 0.4f, 0.4f, e.core, false));
    }
    return parts;
}

// Rings that thin out toward the edge: a soft glow in flat colours.
std::vector<LookPart> BreathGlow(const Element& e) {
    // Lighter than the ball, so it reads as light over any sky.
    const Color light = Shade(e.glow, 0.3f);
    // The rings overlap, so their opacities add up toward the middle: 0.5 at the rim, 1 - 0.5 *
    // 0.34 = 0.83 in the next band, and about 0.97 in the centre. The largest comes first.
    return {Oval(0, 0, 1.0f, 1.0f, WithAlpha(light, 0.5f), false),
            Oval(0, 0, 0.84f, 0.84f, WithAlpha(light, 0.66f), false),
            Oval(0, 0, 0.68f, 0.68f, WithAlpha(light, 0.85f), false)};
}

// "breath_fire_big" -> {"fire", true}; not a breath: an empty element.
std::pair<std::string_view, bool> BreathName(std::string_view sprite) {
    // The element returned is a view into `sprite`. A bare "breath_" leaves an empty element too,
    // so callers treat it as no breath.
    constexpr std::string_view kPrefix = "breath_", kGlow = "_big";
    if (!sprite.starts_with(kPrefix)) return {{}, false};
    sprite.remove_prefix(kPrefix.size());
    // Tested after the prefix is gone, so "breath_big" leaves "big", which does not end in "_big":
    // it is an element called "big" without a glow.
    const bool glow = sprite.ends_with(kGlow);
    if (glow) sprite.remove_suffix(kGlow.size());
    return {sprite, glow};
}

// ---- effects ---------------------------------------------------------------

// Eight spikes round a white heart, an orange star under a yellow one; it
// bursts out to full size and fades over its second half.
std::vector<LookPart> StarBurst(float p) {
    // Eases out: 0.6 at the start, 0.9 at p = 0.5 and close to 1 at the end, so most of the growth
    // comes early.
    const float grow = 0.6f + 0.4f * (1 - (1 - p) * (1 - p));
    // Full until half way, then down in a straight line: at p = 0.75 the alpha is 0.5.
    const float alpha = p < 0.5f ? 1.0f : 1.0f - (p - 0.5f) / 0.5f;
    const float turn = 20.0f * p;
    std::vector<LookPart> parts;
    for (int layer = 0; layer < 2; ++layer) {
        const float size = grow * (layer == 0 ? 1.0f : 0.68f);
        const Color c = layer == 0 ? Color{255, 146, 40, 255} : Color{255, 236, 120, 255};
        // Long spikes at even steps and short ones between, 45 degrees apart. The longest reaches
        // 0.5 * size, so the star stays within the box even when fully grown.
        for (int i = 0; i < 8; ++i)
            parts.push_back(Spike(turn + 45.0f * static_cast<float>(i), 0.12f * size, (i % 2 ? 0.34f : 0.5f) * size, 18.0f,
                                  WithAlpha(c, alpha)));
        // A disc of radius 0.18 * size covers the spikes' bases, which start at 0.12 * size.
        parts.push_back(Oval(0, 0, 0.36f * size, 0.36f * size, WithAlpha(c, alpha), false));
    }
    parts.push_back(Oval(0, 0, 0.2f * grow, 0.2f * grow, WithAlpha(Color::White(), alpha), false));
    return parts;
}

// Puffs of smoke roll outward and thin away while four sparks fly off.
std::vector<LookPart> DeathPuff(float p) {
    // Eases out, so the smoke jumps away quickly and then slows, while the fade below runs evenly.
    const float e = 1 - (1 - p) * (1 - p);
    const float alpha = 1.0f - p;
    std::vector<LookPart> parts;
    for (int layer = 0; layer < 2; ++layer) {
        // The darker layer under the light one is the cloud's soft outline.
        const float grow = layer == 0 ? 0.03f : 0.0f;
        const Color c = layer == 0 ? Color{168, 166, 186, 255} : Color{246, 246, 250, 255};
        for (int i = 0; i < 6; ++i) {
            const float a = (15.0f + 60.0f * static_cast<float>(i)) * kHalfTurn / 180;
            // At full spread the puffs are 0.26 out with radius 0.18, plus 0.03 in the darker
            // layer: 0.47 in all, just inside the box's 0.5.
            const float d = 0.06f + 0.2f * e, r = 0.11f + 0.07f * e + grow;
            parts.push_back(Oval(d * std::cos(a), d * std::sin(a), 2 * r, 2 * r, WithAlpha(c, alpha * 0.92f), false));
        }
        // The middle puff shrinks as the others leave, from radius 0.18 down to about 0.07, so the
        // cloud opens up from its centre.
        const float core = 0.18f * (1 - 0.6f * p) + grow;
        parts.push_back(Oval(0, 0, 2 * core, 2 * core, WithAlpha(c, alpha * 0.92f), false));
    }
    // Sparks fly along the diagonals from 0.14 to 0.42 and shrink to nothing on the way. They are
    // pushed last and so stay visible over the smoke.
    for (int i = 0; i < 4; ++i) {
        const float a = (45.0f + 90.0f * static_cast<float>(i)) * kHalfTurn / 180;
        const float d = 0.14f + 0.28f * e, r = 0.07f * (1 - p);
        const Vec2 c{d * std::cos(a), d * std::sin(a)};
        parts.push_back(Poly({{c.x + r, c.y}, {c.x, c.y + r}, {c.x - r, c.y}, {c.x, c.y - r}},
                             WithAlpha({255, 226, 96, 255}, alpha), false));
    }
    return parts;
}

}  // namespace

// Works from its arguments alone and keeps no state, so the same moment gives the same motion.
// Fields a pose does not set keep LookMotion's defaults. Each timed pose asks for duration > 0; a
// pose without a duration falls through to the idle bob.
LookMotion MotionFor(UnitLook::Pose pose, float stateTime, float duration, double clock, float phase,
                     bool leavesField) {
    using Pose = UnitLook::Pose;
    LookMotion m;
    // 0..1 through a state that ends; the effects below ease in and out over it.
    const float t = duration > 0 ? std::clamp(stateTime / duration, 0.0f, 1.0f) : 0.0f;
    if (pose == Pose::Fire && duration > 0) {
        // Half a sine wave: out to 0.08 at the middle and back to 0 at the end, so the unit does
        // not jump when the state changes.
        m.offset.x = 0.08f * std::sin(kHalfTurn * t);
    } else if (pose == Pose::Blown && duration > 0 && leavesField) {
        // Thrown back and up, tumbling, and gone off the field by the end.
        m.offset.x = -3.2f * t;
        m.offset.y = 1.6f * t;
        m.rotation = 540.0f * t;
        m.scale = 1.0f - 0.4f * t;
        // Stays solid for the first 70 percent, then fades evenly: at t = 0.85 the opacity is 0.5.
        m.opacity = t < 0.7f ? 1.0f : 1.0f - (t - 0.7f) / 0.3f;
    } else if (pose == Pose::Blown && duration > 0) {
        // A unit that stays on the field is pushed back, lifted and tilted, and all three return
        // to zero together at t = 1. The leaving case has to be tested first, as this one would
        // match it too.
        m.offset.x = -0.35f * std::sin(kHalfTurn * t);
        m.offset.y = 0.15f * std::sin(kHalfTurn * t);
        m.rotation = 15.0f * std::sin(kHalfTurn * t);
    } else if (pose == Pose::Swallowed && duration > 0) {
        // Pulled forward into the dragon's mouth, spinning down to nothing.
        m.offset.x = 1.8f * t * t;
        m.offset.y = 0.2f * std::sin(kHalfTurn * t);
        m.rotation = -360.0f * t;
        // Shrinks evenly, while the opacity falls with the cube of t and is still 0.875 half way,
        // so the unit is seen to get small before it fades.
        m.scale = 1.0f - t;
        m.opacity = 1.0f - t * t * t;
    } else if (pose == Pose::Hit && duration > 0) {
        // The flash is strongest at the moment of the blow and runs out with the state.
        m.flash = 1.0f - t;
        m.offset.x = -0.03f * std::sin(kHalfTurn * t);
    } else if (pose == Pose::Die && duration > 0) {
        m.opacity = 1.0f - t;
        m.offset.y = -0.1f * t;
    } else {
        // The clock stays a double until the sine is taken, so the bob does not turn coarse as the
        // clock grows. `phase` counts in whole cycles: two units with phases 0 and 0.5 move in
        // opposite directions.
        m.offset.y = 0.025f * static_cast<float>(std::sin(2 * kHalfTurn * (clock * 0.9 + phase)));
    }
    return m;
}

// Positive amounts mix toward white and negative ones toward black, with the alpha untouched. A
// channel of 100 becomes 162 at 0.4 and 80 at -0.2. The clamp keeps the mix between the colour and
// its target, so a channel cannot wrap round.
Color Shade(Color c, float amount) {
    amount = std::clamp(amount, -1.0f, 1.0f);
    auto mix = [&](std::uint8_t v) {
        float target = amount > 0 ? 255.0f : 0.0f;
        return static_cast<std::uint8_t>(std::lround(v + (target - v) * std::abs(amount)));
    };
    return {mix(c.r), mix(c.g), mix(c.b), c.a};
}

// Item icons: the item table names the look and its colour, so a new potion
// is one record, and the player tells potions apart by colour.
std::vector<LookPart> ItemLook(std::string_view sprite, Color c) {
    // A see-through white for highlights. An unknown name returns an empty list, which tells
    // LookForSprite to go on.
    const Color white{255, 255, 255, 200};
    if (sprite == "item_potion")
        return {Pill(-0.12f, 0.14f, 0.24f, 0.24f, {214, 236, 246, 255}),
                Pill(-0.16f, 0.34f, 0.32f, 0.14f, {150, 100, 60, 255}),
                Oval(0, -0.13f, 0.78f, 0.72f, c),
                Oval(0, -0.2f, 0.56f, 0.36f, Shade(c, -0.18f), false),
                Oval(-0.17f, 0.0f, 0.14f, 0.22f, white, false)};
    if (sprite == "item_hand")
        return {Oval(-0.02f, 0.38f, 0.46f, 0.22f, Shade(c, 0.6f)),
                Pill(-0.12f, -0.14f, 0.2f, 0.58f, Shade(c, 0.25f)),
                Pill(-0.34f, -0.5f, 0.62f, 0.5f, Shade(c, 0.25f)),
                Pill(0.14f, -0.32f, 0.18f, 0.26f, Shade(c, 0.1f)),
                Oval(-0.02f, 0.38f, 0.12f, 0.07f, c, false)};
    if (sprite == "item_sword")
        return {Poly({{-0.08f, -0.12f}, {0.08f, -0.12f}, {0.08f, 0.32f}, {0.0f, 0.5f}, {-0.08f, 0.32f}}, {226, 232, 240, 255}),
                Pill(-0.3f, -0.2f, 0.6f, 0.12f, c),
                Pill(-0.06f, -0.44f, 0.12f, 0.26f, Shade(c, -0.35f)),
                Oval(0, -0.42f, 0.16f, 0.12f, c)};
    return {};
}

// Loot and counter icons.
std::vector<LookPart> IconLook(std::string_view sprite) {
    const Color white{255, 255, 255, 230};
    if (sprite == "icon_coin")
        return {Oval(0, 0, 1, 1, {250, 204, 60, 255}), Oval(0, 0, 0.62f, 0.62f, {226, 160, 30, 255}, false),
                Oval(-0.16f, 0.18f, 0.22f, 0.14f, white, false)};
    if (sprite == "icon_jewel")
        return {Poly({{0, -0.5f}, {0.46f, 0.06f}, {0.26f, 0.4f}, {-0.26f, 0.4f}, {-0.46f, 0.06f}}, {230, 40, 80, 255}),
                Poly({{-0.26f, 0.4f}, {0.26f, 0.4f}, {0.12f, 0.08f}, {-0.12f, 0.08f}}, {255, 120, 150, 255}, false)};
    // The arena's battle coin: silver, with a blade across it.
    if (sprite == "icon_arenacoin")
        return {Oval(0, 0, 1, 1, {196, 206, 222, 255}), Oval(0, 0, 0.62f, 0.62f, {150, 164, 188, 255}, false),
                Poly(Hull({{-0.2f, -0.26f}, {0.2f, 0.14f}, {0.26f, 0.26f}, {0.14f, 0.2f}, {-0.26f, -0.2f}}), white, false),
                Oval(-0.16f, 0.18f, 0.22f, 0.14f, white, false)};
    if (sprite == "icon_soulpiece")
        return {Teardrop(0, -0.08f, 0.4f, 0.4f, {0, 0.5f}, {190, 120, 255, 255}),
                Oval(-0.1f, 0.0f, 0.18f, 0.18f, white, false)};
    if (sprite == "icon_item")
        return {Pill(-0.4f, -0.45f, 0.8f, 0.9f, {120, 200, 255, 255}), Pill(-0.16f, 0.3f, 0.32f, 0.2f, white, false)};
    // The boss-call button: a horned skull to fight again; a white flag to give up.
    if (sprite == "icon_bossCall") {
        // The horns are pushed before the skull so their roots disappear behind it, and the jaw
        // box overlaps the skull from below.
        const Color bone{250, 240, 220, 255}, horn{236, 72, 56, 255}, eye{40, 20, 30, 255};
        return {Poly({{-0.42f, 0.08f}, {-0.3f, 0.2f}, {-0.5f, 0.5f}}, horn),
                Poly({{0.42f, 0.08f}, {0.3f, 0.2f}, {0.5f, 0.5f}}, horn),
                Oval(0, 0.04f, 0.8f, 0.72f, bone),
                Pill(-0.2f, -0.48f, 0.4f, 0.26f, bone),
                Oval(-0.17f, 0.04f, 0.22f, 0.24f, eye, false),
                Oval(0.17f, 0.04f, 0.22f, 0.24f, eye, false)};
    }
    // The settings' switches: a note for the music, a speaker for the sounds, struck through when muted.
    const Color slash{236, 56, 48, 255};
    // Takes the parts by value and adds the bar last, so it lies over the whole symbol and the
    // plain icon stays as it was.
    auto strike = [&](std::vector<LookPart> parts) {
        parts.push_back(Poly({{-0.44f, -0.36f}, {-0.36f, -0.44f}, {0.44f, 0.36f}, {0.36f, 0.44f}}, slash));
        return parts;
    };
    auto note = [&] {
        return std::vector<LookPart>{Pill(0.04f, -0.3f, 0.1f, 0.72f, Color::White()),
                                     Poly({{0.04f, 0.42f}, {0.36f, 0.26f}, {0.36f, 0.1f}, {0.14f, 0.22f}}, Color::White()),
                                     Oval(-0.06f, -0.3f, 0.36f, 0.28f, Color::White())};
    };
    auto speaker = [&] {
        return std::vector<LookPart>{
            Poly({{-0.42f, -0.14f}, {-0.2f, -0.14f}, {0.06f, -0.4f}, {0.06f, 0.4f}, {-0.2f, 0.14f}, {-0.42f, 0.14f}},
                 Color::White()),
            Pill(0.16f, -0.14f, 0.08f, 0.28f, Color::White()), Pill(0.3f, -0.26f, 0.08f, 0.52f, Color::White())};
    };
    // Compared as full names, so "icon_music" does not catch "icon_musicMuted".
    if (sprite == "icon_music") return note();
    if (sprite == "icon_musicMuted") return strike(note());
    if (sprite == "icon_sound") return speaker();
    if (sprite == "icon_soundMuted") return strike(speaker());
    if (sprite == "icon_leaveBattle")
        return {Pill(-0.36f, -0.5f, 0.1f, 1.0f, {150, 110, 70, 255}),
                Poly({{-0.26f, -0.02f}, {0.46f, 0.02f}, {0.46f, 0.38f}, {-0.26f, 0.46f}}, Color::White())};
    return {};
}

// Rank-tier badges ("tier_" + crown, star, gem, shield, medal, blank): a dark
// disc with the tier's emblem in the tier's colour, so the colour tells tiers
// of one emblem apart.
std::vector<LookPart> TierLook(std::string_view sprite, Color c) {
    // The 5 below is the length of this prefix; change them together.
    if (!sprite.starts_with("tier_")) return {};
    const std::string_view look = sprite.substr(5);
    const Color disc{44, 40, 60, 255}, light = Shade(c, 0.5f), dark = Shade(c, -0.3f);
    // The disc is built before the emblem is known. An unknown emblem throws it away and returns
    // an empty list, so a mistyped tier does not show up as a bare disc.
    std::vector<LookPart> parts{Oval(0, 0, 1, 1, disc), Oval(0, 0, 0.86f, 0.86f, Shade(disc, 0.12f), false)};
    if (look == "crown") {
        parts.push_back(Poly({{-0.3f, -0.06f}, {-0.36f, 0.26f}, {-0.14f, 0.06f}}, c));
        parts.push_back(Poly({{-0.12f, -0.06f}, {0, 0.32f}, {0.12f, -0.06f}}, c));
        parts.push_back(Poly({{0.14f, 0.06f}, {0.36f, 0.26f}, {0.3f, -0.06f}}, c));
        // The band comes after the points and covers their lower corners: it reaches up to y =
        // -0.02, and the corners lie at -0.06.
        parts.push_back(Pill(-0.32f, -0.26f, 0.64f, 0.24f, c));
        parts.push_back(Pill(-0.26f, -0.2f, 0.52f, 0.06f, dark, false));
        // One bead per point. The middle point is taller, so its bead sits at 0.33 and the outer
        // two at 0.27.
        for (float x : {-0.36f, 0.0f, 0.36f}) parts.push_back(Oval(x, x == 0 ? 0.33f : 0.27f, 0.09f, 0.09f, light));
    } else if (look == "star") {
        // The first arm points straight up and the rest follow 72 degrees apart. Each base spans
        // 60 degrees, and the disc pushed next, with radius 0.15, fills the gaps between them.
        for (int i = 0; i < 5; ++i) parts.push_back(Spike(90.0f + 72.0f * static_cast<float>(i), 0.12f, 0.4f, 30, c));
        parts.push_back(Oval(0, 0, 0.3f, 0.3f, c, false));
        parts.push_back(Oval(-0.04f, 0.05f, 0.1f, 0.1f, light, false));
    } else if (look == "gem") {
        parts.push_back(Poly({{0, -0.36f}, {0.32f, 0.04f}, {0.2f, 0.24f}, {-0.2f, 0.24f}, {-0.32f, 0.04f}}, c));
        parts.push_back(Poly({{-0.2f, 0.24f}, {0.2f, 0.24f}, {0.1f, 0.04f}, {-0.1f, 0.04f}}, light, false));
        parts.push_back(Poly({{-0.1f, 0.04f}, {0.1f, 0.04f}, {0, -0.32f}}, dark, false));
    } else if (look == "shield") {
        parts.push_back(Poly({{-0.28f, 0.3f}, {0.28f, 0.3f}, {0.28f, 0.0f}, {0, -0.36f}, {-0.28f, 0.0f}}, c));
        parts.push_back(Poly({{-0.05f, 0.3f}, {0.05f, 0.3f}, {0.05f, -0.28f}, {0, -0.33f}, {-0.05f, -0.28f}}, light, false));
        parts.push_back(Pill(-0.28f, 0.08f, 0.56f, 0.08f, dark, false));
    } else if (look == "medal") {
        // Both ribbons end at y = 0.08, under the medal's disc, whose top is at 0.15 and which is
        // pushed after them.
        parts.push_back(Poly({{-0.2f, 0.4f}, {-0.06f, 0.4f}, {0.04f, 0.08f}, {-0.1f, 0.08f}}, {200, 60, 70, 255}));
        parts.push_back(Poly({{0.06f, 0.4f}, {0.2f, 0.4f}, {0.1f, 0.08f}, {-0.04f, 0.08f}}, {60, 90, 200, 255}));
        parts.push_back(Oval(0, -0.1f, 0.5f, 0.5f, c));
        parts.push_back(Oval(0, -0.1f, 0.34f, 0.34f, dark, false));
        parts.push_back(Oval(-0.07f, -0.02f, 0.1f, 0.1f, light, false));
    } else if (look == "blank") {
        parts.push_back(Oval(0, 0, 0.5f, 0.5f, c));
        parts.push_back(Oval(0, 0, 0.34f, 0.34f, disc, false));
    } else {
        return {};
    }
    return parts;
}

// Tries one group of names after another and takes the first list that is not empty. The groups
// have different prefixes, so their order does not affect the result; a name known to none of them
// gives an empty list.
std::vector<LookPart> LookForSprite(std::string_view sprite, Color color) {
    if (auto badge = TierLook(sprite, color); !badge.empty()) return badge;
    if (auto icon = IconLook(sprite); !icon.empty()) return icon;
    if (auto item = ItemLook(sprite, color); !item.empty()) return item;
    // A placeholder has only its one colour: belly and wing are drawn from it.
    if (sprite == "placeholder_dragon") return Dragon(color, Shade(color, 0.55f), Shade(color, -0.28f));
    if (auto [element, glow] = BreathName(sprite); !element.empty()) {
        // The alpha is forced to 255, so an element without a palette is drawn solid even if the
        // sprite's colour is see-through.
        const Element e = ElementFor(element, {color.r, color.g, color.b, 255});
        return glow ? BreathGlow(e) : BreathBall(e);
    }
    return {};
}

// Uses the same parser as LookForSprite, so the two agree on which names are glows. An element
// without a palette counts as well.
bool IsGlowSprite(std::string_view sprite) {
    auto [element, glow] = BreathName(sprite);
    return !element.empty() && glow;
}

// Takes exactly three colours, whose roles depend on the family: the second is a belly for a
// dragon but cloth for a humanoid. A family not named here goes to Beast, so the result is not
// empty.
std::vector<LookPart> LookForBody(std::string_view family, const Color (&c)[3]) {
    if (family == "dragon") return Dragon(c[0], c[1], c[2]);
    if (family == "wyvern") return Wyvern(c[0], c[1], c[2]);
    if (family == "serpent") return Serpent(c[0], c[1], c[2]);
    if (family == "mecha") return Mecha(c[0], c[1], c[2]);
    if (family == "slime") return Slime(c[0], c[1], c[2]);
    if (family == "goblin" || family == "orc" || family == "lady" || family == "lich" || family == "skeleton")
        return Humanoid(family, c[0], c[1], c[2]);
    return Beast(family, c[0], c[1], c[2]);
}

std::vector<LookPart> LookForHead(std::string_view family, const Color (&c)[3]) {
    if (family == "dragon") return DragonHead(c[0], c[1], c[2]);
    if (family == "wyvern") return WyvernHead(c[0], c[1], c[2]);
    if (family == "serpent") return SerpentHead(c[0], c[1], c[2]);
    if (family == "mecha") return MechaHead(c[0], c[1], c[2]);
    if (family == "fish") return FishHead(c[0], c[1], c[2]);
    if (family == "bird") return BirdHead(c[0], c[1], c[2]);
    // Named explicitly, because other families must go on to the full body below: an elemental,
    // for example, is drawn by Beast and not by BeastHead.
    if (family == "pet" || family == "pig") return BeastHead(family == "pig", c[0], c[1], c[2]);
    // No head of its own: a slime is all head, the others show their whole body.
    return LookForBody(family, c);
}

std::vector<LookPart> LookForHeadSprite(std::string_view sprite, const UnitDB* units) {
    // Two kinds of failure are kept apart: a name without the head prefix gives an empty list,
    // while a head name that cannot be resolved gives the soul piece icon further down.
    if (!sprite.starts_with(UnitDB::kHeadIconPrefix)) return {};
    CharSkinName skin = CharSkinName::Unknown;
    const UnitInfo* unit = nullptr;
    // Without a table, or with a name that is no skin, the search is skipped and `unit` stays
    // null. The loops run to the end, but the !unit test keeps the first match, so the dragon
    // table wins over pets and pets over enemies.
    if (units && FromString(sprite.substr(UnitDB::kHeadIconPrefix.size()), skin))
        for (const auto* table : {&units->DraInfos(), &units->PetInfos(), &units->EnemyInfos()})
            for (const UnitInfo& u : *table)
                if (!unit && u.TheSkinName() == skin) unit = &u;
    const UnitVisual* visual = unit ? &unit->TheVisualTemplate() : nullptr;
    // A skin the table lacks still shows what it is a piece of.
    if (!visual || !visual->tmpl) return IconLook("icon_soulpiece");
    return LookForHead(visual->tmpl->body, visual->colors);
}

std::vector<LookPart> LookForEffect(EffectLook::Kind kind, float progress) {
    // Written as a negated range so that NaN is turned away too. Progress 0 is drawn; at 1 the
    // effect is over and the list is empty.
    if (!(progress >= 0 && progress < 1)) return {};
    switch (kind) {
        case EffectLook::Kind::Hit: return StarBurst(progress);
        case EffectLook::Kind::Death: return DeathPuff(progress);
    }
    return {};
}

NumberLook LookForNumber(WorldText::Style style, float age, float lifetime, int slot) {
    using S = WorldText::Style;
    constexpr Color kInk{34, 26, 40, 255};
    NumberLook n;
    // Sets the three style fields together, so no style can leave one of them out.
    auto ink = [&](float size, Color fill, Color outline) {
        n.size = size;
        n.fill = fill;
        n.outline = outline;
    };
    switch (style) {
        case S::Damage: ink(30, Color::White(), kInk); break;
        case S::Critical: ink(42, {255, 196, 40, 255}, {120, 34, 8, 255}); break;
        case S::DoT: ink(28, {206, 150, 255, 255}, {52, 20, 74, 255}); break;
        case S::Coin: ink(30, {255, 214, 70, 255}, {92, 60, 10, 255}); break;
        case S::Jewel: ink(30, {120, 232, 255, 255}, {18, 52, 92, 255}); break;
    }
    // A lifetime of zero or less counts as already over, which makes the number fully transparent
    // and avoids the division.
    const float t = lifetime > 0 ? std::clamp(age / lifetime, 0.0f, 1.0f) : 1.0f;
    // Solid for the first 60 percent, then an even fade: at t = 0.8 the opacity is 0.5.
    n.opacity = t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f;
    // Loot gets a quick first rise over the game's steady one. Damage stays
    // on the line the game hangs it on, under its target's health bar: a
    // rise here would carry it onto the bar.
    if (style == S::Coin || style == S::Jewel) n.offset.y = 56.0f * (1 - (1 - t) * (1 - t));
    // A sideways spread by pool slot keeps a number clear of the one before
    // it in the same column.
    const float spread = static_cast<float>(slot) * 0.618034f;
    // Keeps the fraction of slot * 0.618 and centres it, so the offset lies between -24 and 24.
    // Slots 0 to 3 give about -24, 5.7, -12.7 and 17: neighbouring slots land far apart.
    n.offset.x = (spread - std::floor(spread) - 0.5f) * 48.0f;
    return n;
}

}  // namespace ew
