#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "arena/RankTierDB.h"
#include "data/UnitDB.h"
#include "economy/Mng_Item.h"
#include "platform/Assets.h"
#include "platform/Game.h"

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
    // Heads are drawn in the square slots of the reward boards and the catalogue.
    for (const char* family : {"dragon", "serpent", "wyvern", "fish", "bird", "mecha", "pet", "pig", "slime", "no-such-family"})
        looks.emplace_back(std::string("head of ") + family, LookForHead(family, colors));
    for (const char* icon : {"icon_coin", "icon_jewel", "icon_arenacoin", "icon_soulpiece", "icon_item", "icon_bossCall",
                             "icon_leaveBattle"})
        looks.emplace_back(icon, LookForSprite(icon, colors[0]));
    // Every item icon the item table can name, in every authored colour.
    std::string error;
    auto items = Mng_Item::ParseItemTable(*FindAsset(Mng_Item::kAsset), &error);
    ASSERT_TRUE(items) << error;
    for (const auto& item : *items)
        looks.emplace_back(item->_sprIcon.sprite, LookForSprite(item->_sprIcon.sprite, item->_sprIcon.color));
    // Every rank-tier badge the tier table names, in its tier's colour.
    auto tiers = RankTierDB::Parse(*FindAsset(RankTierDB::kAsset), &error);
    ASSERT_TRUE(tiers) << error;
    for (const auto& t : tiers->ValidEachRankTierInfos()) looks.emplace_back(t.icon.sprite, LookForSprite(t.icon.sprite, t.icon.color));
    const auto& unranked = tiers->InvalidEachRankTierInfo().icon;
    looks.emplace_back(unranked.sprite, LookForSprite(unranked.sprite, unranked.color));
    for (std::string element : {"fire", "ice", "lightning", "poison", "water", "dark", "holy", "rock", "wind", "plasma"})
        for (std::string sprite : {"breath_" + element, "breath_" + element + "_big"})
            looks.emplace_back(sprite, LookForSprite(sprite, colors[0]));
    for (auto [name, kind] : {std::pair{"hit", EffectLook::Kind::Hit}, std::pair{"death", EffectLook::Kind::Death}})
        for (float progress : {0.0f, 0.3f, 0.7f, 0.99f})
            looks.emplace_back(name + std::to_string(progress), LookForEffect(kind, progress));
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

// The same parts in the same colours: the same picture.
bool SameLook(const std::vector<LookPart>& a, const std::vector<LookPart>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const LookPart &p = a[i], &q = b[i];
        if (p.kind != q.kind || !(p.color == q.color) || p.points != q.points || p.box.x != q.box.x ||
            p.box.y != q.box.y || p.box.w != q.box.w || p.box.h != q.box.h)
            return false;
    }
    return true;
}

// Every dragon and pet a soul piece can belong to shows its own head, drawn
// from its look: a family's head of its own in the unit's colours, so the
// player sees which dragon dropped. A name the table lacks still shows a soul
// piece, never an empty slot.
TEST(DesktopArt, EveryDragonAndPetHasAHeadDrawnFromItsLook) {
    std::string error;
    auto units = UnitDB::LoadFromAssets(&error);
    ASSERT_TRUE(units) << error;
    const std::vector<LookPart> soulPiece = LookForSprite("icon_soulpiece", Color::White());
    std::map<std::string, std::vector<LookPart>> byFamily;
    for (const auto* table : {&units->DraInfos(), &units->PetInfos()})
        for (const UnitInfo& u : *table) {
            SCOPED_TRACE(ToString(u.TheSkinName()));
            const auto head = LookForHeadSprite(UnitDB::HeadIcon(u.TheSkinName()), units.get());
            ASSERT_FALSE(head.empty());
            EXPECT_FALSE(SameLook(head, soulPiece));
            const UnitVisual& v = u.TheVisualTemplate();
            EXPECT_TRUE(SameLook(head, LookForHead(v.tmpl->body, v.colors)));
            byFamily.try_emplace(v.tmpl->body, head);
        }
    // Every family the dragons and pets are drawn in, each head unlike the others.
    EXPECT_GE(byFamily.size(), 7u);
    for (auto a = byFamily.begin(); a != byFamily.end(); ++a)
        for (auto b = std::next(a); b != byFamily.end(); ++b)
            EXPECT_FALSE(SameLook(a->second, b->second)) << a->first << " and " << b->first;
    // Two dragons of one family differ by their colours.
    const auto blue = LookForHeadSprite(UnitDB::HeadIcon(CharSkinName::Dra_Blue), units.get());
    const auto red = LookForHeadSprite(UnitDB::HeadIcon(CharSkinName::Dra_Red), units.get());
    EXPECT_FALSE(SameLook(blue, red));

    EXPECT_TRUE(SameLook(LookForHeadSprite("head_Dra_NoSuchDragon", units.get()), soulPiece));
    EXPECT_TRUE(SameLook(LookForHeadSprite(UnitDB::HeadIcon(CharSkinName::Dra_Blue), nullptr), soulPiece));
    EXPECT_TRUE(LookForHeadSprite("icon_coin", units.get()).empty());
}

// Whatever a state does to a unit, it is back in place, in its own colours,
// when the state ends; only death leaves it gone.
TEST(DesktopArt, StateMotionsEndAtRest) {
    using Pose = UnitLook::Pose;
    for (Pose pose : {Pose::Fire, Pose::Blown, Pose::Hit}) {
        SCOPED_TRACE(static_cast<int>(pose));
        LookMotion mid = MotionFor(pose, 0.1f, 0.4f, 3.0, 0.2f);
        LookMotion end = MotionFor(pose, 0.4f, 0.4f, 3.0, 0.2f);
        EXPECT_TRUE(mid.offset.x != 0 || mid.flash > 0);
        EXPECT_NEAR(end.offset.x, 0, 1e-4f);
        EXPECT_NEAR(end.offset.y, 0, 1e-4f);
        EXPECT_NEAR(end.rotation, 0, 1e-3f);
        EXPECT_NEAR(end.flash, 0, 1e-4f);
        EXPECT_FLOAT_EQ(end.opacity, 1);
    }
    EXPECT_FLOAT_EQ(MotionFor(Pose::Die, 0.6f, 0.6f, 3.0, 0).opacity, 0);
    // The idle bob follows the game clock, so a frozen clock holds it still.
    EXPECT_EQ(MotionFor(Pose::Idle, 0.5f, 0, 3.0, 0.1f).offset.y, MotionFor(Pose::Idle, 2.5f, 0, 3.0, 0.1f).offset.y);
    EXPECT_LE(std::abs(MotionFor(Pose::Idle, 0, 0, 1.37, 0).offset.y), 0.05f);
}


// A breath tells its element by colour, and its glow is a see-through halo
// without an outline (an outlined or solid one would hide the ball under it).
TEST(DesktopArt, BreathsAreColouredByElementWithASoftGlow) {
    const Color sprite{255, 140, 40, 255};
    std::set<std::tuple<int, int, int>> bodies;
    for (const char* element : {"fire", "ice", "lightning", "poison", "water", "dark", "holy", "rock", "wind"}) {
        SCOPED_TRACE(element);
        const std::string ball = std::string("breath_") + element, glow = ball + "_big";
        EXPECT_FALSE(IsGlowSprite(ball));
        EXPECT_TRUE(IsGlowSprite(glow));
        auto parts = LookForSprite(ball, sprite);
        ASSERT_FALSE(parts.empty());
        EXPECT_TRUE(parts.front().outlined);  // the silhouette has the dark outline
        bodies.insert({parts.front().color.r, parts.front().color.g, parts.front().color.b});
        auto halo = LookForSprite(glow, sprite);
        ASSERT_FALSE(halo.empty());
        for (const LookPart& p : halo) {
            EXPECT_FALSE(p.outlined);
            EXPECT_LT(p.color.a, 255);
        }
    }
    EXPECT_EQ(bodies.size(), 9u);
    // An element without a palette yet is a ball in its sprite's colour, not a plain box.
    auto unknown = LookForSprite("breath_plasma", {10, 200, 90, 255});
    ASSERT_FALSE(unknown.empty());
    EXPECT_EQ(unknown.front().color, (Color{10, 200, 90, 255}));
    EXPECT_FALSE(IsGlowSprite("placeholder_dragon"));
}

// A flash plays out and is gone: fading while it plays, nothing once done.
TEST(DesktopArt, EffectsFadeAndEnd) {
    auto strongest = [](const std::vector<LookPart>& parts) {
        int a = 0;
        for (const LookPart& p : parts) a = std::max(a, int{p.color.a});
        return a;
    };
    for (EffectLook::Kind kind : {EffectLook::Kind::Hit, EffectLook::Kind::Death}) {
        SCOPED_TRACE(static_cast<int>(kind));
        EXPECT_FALSE(LookForEffect(kind, 0).empty());
        EXPECT_GT(strongest(LookForEffect(kind, 0.1f)), strongest(LookForEffect(kind, 0.9f)));
        EXPECT_TRUE(LookForEffect(kind, 1).empty());
        EXPECT_TRUE(LookForEffect(kind, -0.1f).empty());
        EXPECT_TRUE(LookForEffect(kind, std::nanf("")).empty());
    }
}

// Numbers stay readable at phone size, a critical one stands out, all of them
// fade out by the end of their life, and numbers from one spot do not land on
// top of each other.
TEST(DesktopArt, NumbersAreLegibleAndFade) {
    using S = WorldText::Style;
    for (S style : {S::Damage, S::Critical, S::DoT, S::Coin, S::Jewel}) {
        SCOPED_TRACE(static_cast<int>(style));
        const NumberLook fresh = LookForNumber(style, 0, 0.8f, 0);
        EXPECT_GE(fresh.size, 24);
        EXPECT_FLOAT_EQ(fresh.opacity, 1);
        EXPECT_NE(fresh.fill, fresh.outline);
        float last = 1;
        for (float age = 0; age <= 0.8f; age += 0.05f) {
            const float o = LookForNumber(style, age, 0.8f, 0).opacity;
            EXPECT_LE(o, last + 1e-6f) << age;
            last = o;
        }
        EXPECT_NEAR(LookForNumber(style, 0.8f, 0.8f, 0).opacity, 0, 1e-4f);
        EXPECT_NEAR(LookForNumber(style, 5, 0.8f, 0).opacity, 0, 1e-4f);
        EXPECT_NEAR(LookForNumber(style, 0, 0, 0).opacity, 0, 1e-4f);  // no life: not shown
    }
    const NumberLook damage = LookForNumber(S::Damage, 0, 0.8f, 0), crit = LookForNumber(S::Critical, 0, 1, 0);
    EXPECT_GT(crit.size, damage.size);
    EXPECT_NE(crit.fill, damage.fill);
    EXPECT_NE(LookForNumber(S::DoT, 0, 0.8f, 0).fill, damage.fill);
    for (int slot = 0; slot < 60; ++slot) {
        const NumberLook a = LookForNumber(S::Damage, 0.2f, 0.8f, slot), b = LookForNumber(S::Damage, 0, 0.8f, slot + 1);
        EXPECT_GE(std::abs(a.offset.x - b.offset.x), 12.0f) << slot;
    }
}

// The game hangs damage under its target's health bar; a rise added here
// would carry it back onto the bar. Loot may rise.
TEST(DesktopArt, DamageNumbersStayOnTheLineTheGameGaveThem) {
    using S = WorldText::Style;
    for (S style : {S::Damage, S::Critical, S::DoT})
        for (float age = 0; age <= 1.0f; age += 0.1f) EXPECT_EQ(LookForNumber(style, age, 1.0f, 7).offset.y, 0) << age;
    EXPECT_GT(LookForNumber(S::Coin, 0.4f, 0.8f, 7).offset.y, 0);
}

// A monster's hit flashes white and settles; a blow or a swallow, which end
// its life, carry it out of sight.
TEST(DesktopArt, MonsterPosesFlashOrLeaveTheField) {
    using Pose = UnitLook::Pose;
    const LookMotion hit = MotionFor(Pose::Hit, 0.02f, 0.15f, 1.0, 0);
    EXPECT_GT(hit.flash, 0.5f);
    EXPECT_NEAR(MotionFor(Pose::Hit, 0.15f, 0.15f, 1.0, 0).flash, 0, 1e-4f);
    for (Pose pose : {Pose::Blown, Pose::Swallowed}) {
        SCOPED_TRACE(static_cast<int>(pose));
        const LookMotion gone = MotionFor(pose, 0.6f, 0.6f, 1.0, 0, true);
        EXPECT_TRUE(gone.opacity < 0.01f || gone.scale < 0.01f);
    }
    const LookMotion blown = MotionFor(Pose::Blown, 0.6f, 0.6f, 1.0, 0, true);
    EXPECT_LT(blown.offset.x, -1.5f);  // thrown back, away from the dragon
    EXPECT_GT(MotionFor(Pose::Swallowed, 0.5f, 0.6f, 1.0, 0, true).offset.x, 0);  // pulled toward it
}

// Breath sprites sit on children of the object that turns along the flight:
// they must be drawn turned by it, and a mirrored parent turns them back.
TEST(DesktopArt, WorldRotationComposesParents) {
    Game game;
    GameObject& root = game.CreateObject("Breath");
    GameObject& ball = game.CreateObject("Breath00", &root);
    GameObject& inner = game.CreateObject("Inner", &ball);
    root.transform().rotation = 30;
    EXPECT_FLOAT_EQ(WorldRotation(ball), 30);
    ball.transform().rotation = 15;
    inner.transform().rotation = 5;
    EXPECT_FLOAT_EQ(WorldRotation(inner), 50);
    // Mirrored in x (an opponent's breath): its children's own turns reverse.
    root.transform().scale = {-1, 1};
    EXPECT_FLOAT_EQ(WorldRotation(inner), 30 - 20);
    root.transform().scale = {-1, -1};  // a half turn, not a mirror
    EXPECT_FLOAT_EQ(WorldRotation(inner), 50);
}

}  // namespace
}  // namespace ew
