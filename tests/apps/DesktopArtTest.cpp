#include <gtest/gtest.h>

#include <cmath>
#include <string>

// Pure parts of the desktop renderer (no SDL), compiled in directly as the
// app's sources are not part of the core library.
#include "../../apps/emberwing/Geometry.cpp"
#include "../../apps/emberwing/SpriteLooks.cpp"

namespace ew {
namespace {

float Area(const Polygon& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        Vec2 u = p[i], v = p[(i + 1) % p.size()];
        a += u.x * v.y - u.y * v.x;
    }
    return std::abs(a) / 2;
}

bool IsConvex(const std::vector<Vec2>& p) {
    int sign = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (std::abs(cross) < 1e-6f) continue;
        int s = cross > 0 ? 1 : -1;
        if (sign && s != sign) return false;
        sign = s;
    }
    return true;
}

// Fill bars and radial timers show their fraction of the shape.
TEST(DesktopArt, FillsCoverTheirFractionOfTheShape) {
    const Rect r{100, 50, 200, 80};
    const Polygon box = BoxPolygon(r), pill = RoundedBoxPolygon(r, 40);
    for (float f : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f}) {
        SCOPED_TRACE(f);
        EXPECT_NEAR(Area(ClipBelowX(box, r.x + r.w * f)), Area(box) * f, 0.5f);
        EXPECT_NEAR(Area(ClipBelowY(box, r.y + r.h * f)), Area(box) * f, 0.5f);
        // A pill fills by area only roughly by width; it must still grow
        // from the left and never leave its outline.
        Polygon part = ClipBelowX(pill, r.x + r.w * f);
        for (Vec2 p : part) EXPECT_LE(p.x, r.x + r.w * f + 1e-3f);
    }
    // A square's pie is exact at the quarter turns.
    const Polygon square = BoxPolygon({0, 0, 100, 100});
    for (float f : {0.25f, 0.5f, 0.75f, 1.0f}) EXPECT_NEAR(Area(PieSlice(square, {50, 50}, f)), 10000 * f, 1.0f) << f;
    // Clockwise from the top: the first quarter is the upper-right corner.
    for (Vec2 p : PieSlice(square, {50, 50}, 0.25f)) {
        EXPECT_GE(p.x, 50 - 1e-3f);
        EXPECT_GE(p.y, 50 - 1e-3f);
    }
    EXPECT_TRUE(PieSlice(square, {50, 50}, 0).empty());
}

// The renderer fills each part as a triangle fan, which is only right for a
// convex outline, and scales the unit box to the unit's size: a part outside
// it would overlap the health bar and the neighbours.
TEST(DesktopArt, EveryLookIsConvexPartsInsideItsBox) {
    const Color colors[3] = {{200, 80, 60, 255}, {250, 220, 180, 255}, {90, 40, 30, 255}};
    std::vector<std::pair<std::string, std::vector<LookPart>>> looks = {
        {"placeholder_dragon", LookForSprite("placeholder_dragon", colors[0])}};
    for (const char* family : {"dragon", "serpent", "wyvern", "fish", "bird", "mecha", "slime", "skeleton", "goblin",
                               "orc", "lich", "elemental", "lady", "pig", "pet", "no-such-family"})
        looks.emplace_back(family, LookForBody(family, colors));
    for (const auto& [name, parts] : looks) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(parts.empty());
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const LookPart& p = parts[i];
            SCOPED_TRACE(i);
            std::vector<Vec2> corners = p.points;
            if (p.kind != LookPart::Kind::Polygon)
                corners = {{p.box.x, p.box.y}, {p.box.x + p.box.w, p.box.y + p.box.h}};
            else
                EXPECT_TRUE(IsConvex(p.points));
            for (Vec2 c : corners) {
                EXPECT_GE(c.x, -0.5f - 1e-4f);
                EXPECT_LE(c.x, 0.5f + 1e-4f);
                EXPECT_GE(c.y, -0.5f - 1e-4f);
                EXPECT_LE(c.y, 0.5f + 1e-4f);
            }
        }
    }
    EXPECT_TRUE(LookForSprite("not_a_look", colors[0]).empty());
}

// Whatever a state does to a unit, it is back in place, in its own colours,
// when the state ends; only death leaves it gone.
TEST(DesktopArt, StateMotionsEndAtRest) {
    for (const char* state : {"Fire", "Blown", "Hit"}) {
        SCOPED_TRACE(state);
        LookMotion mid = MotionFor(state, 0.1f, 0.4f, 3.0, 0.2f);
        LookMotion end = MotionFor(state, 0.4f, 0.4f, 3.0, 0.2f);
        EXPECT_TRUE(mid.offset.x != 0 || mid.flash > 0);
        EXPECT_NEAR(end.offset.x, 0, 1e-4f);
        EXPECT_NEAR(end.offset.y, 0, 1e-4f);
        EXPECT_NEAR(end.rotation, 0, 1e-3f);
        EXPECT_NEAR(end.flash, 0, 1e-4f);
        EXPECT_FLOAT_EQ(end.opacity, 1);
    }
    EXPECT_FLOAT_EQ(MotionFor("Die", 0.6f, 0.6f, 3.0, 0).opacity, 0);
    // The idle bob follows the game clock, so a frozen clock holds it still.
    EXPECT_EQ(MotionFor("IsAvatar", 0.5f, 0, 3.0, 0.1f).offset.y, MotionFor("IsAvatar", 2.5f, 0, 3.0, 0.1f).offset.y);
    EXPECT_LE(std::abs(MotionFor("IsEnemy", 0, 0, 1.37, 0).offset.y), 0.05f);
}

}  // namespace
}  // namespace ew
