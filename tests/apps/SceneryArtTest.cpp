#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "data/Enums.h"

// The scenery's painting is pure (no SDL). Geometry.cpp and ShapeRaster.cpp,
// which it draws with, are compiled into the tests by DesktopArtTest and
// ShapeRasterTest.
#include "../../apps/emberwing/SceneryArt.cpp"

namespace ew::scenery {
namespace {

// A quarter of the canvas is enough to tell the pictures apart.
constexpr float kScale = 0.25f;

using Picture = std::vector<Color>;

Picture Opaque(const ShapeRaster& r) {
    Picture out;
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x) out.push_back(r.At(x, y));
    return out;
}

// `top` laid over `under`, as the screen blends it.
Picture Over(Picture under, const ShapeRaster& top) {
    for (int y = 0; y < top.Height(); ++y)
        for (int x = 0; x < top.Width(); ++x) {
            const Color c = top.At(x, y);
            Color& d = under[static_cast<std::size_t>(y) * top.Width() + x];
            auto mix = [&](std::uint8_t s, std::uint8_t t) { return static_cast<std::uint8_t>((s * c.a + t * (255 - c.a)) / 255); };
            d = {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), 255};
        }
    return under;
}

double DifferentShare(const Picture& a, const Picture& b) {
    std::size_t differ = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        differ += std::abs(a[i].r - b[i].r) + std::abs(a[i].g - b[i].g) + std::abs(a[i].b - b[i].b) > 24;
    return static_cast<double>(differ) / static_cast<double>(a.size());
}

// Each wallpaper, filter and overlay must be told from every other at a
// glance: as the player sees them, the filters and overlays over the field.
TEST(SceneryArt, EveryPieceLooksUnlikeEveryOther) {
    const std::vector<Piece> pieces = AllPieces();
    // One per member of each type (NoFilter and NoDrawing show nothing).
    EXPECT_EQ(pieces.size(), 13u + 9u + 2u);
    const Picture field = Opaque(Paint({Piece::Kind::Wallpaper, static_cast<int>(WallpaperType::Forest)}, kScale));
    std::vector<Picture> shown;
    for (const Piece& piece : pieces) {
        const ShapeRaster r = Paint(piece, kScale);
        ASSERT_EQ(r.Width(), 320);
        ASSERT_EQ(r.Height(), 180);
        if (piece.kind == Piece::Kind::Wallpaper) {
            // Wallpapers cover the canvas: nothing of the black behind shows through.
            for (int y = 0; y < r.Height(); y += 7)
                for (int x = 0; x < r.Width(); x += 7) {
                    ASSERT_EQ(r.At(x, y).a, 255) << piece.SpriteName() << " " << x << "," << y;
                }
            shown.push_back(Opaque(r));
        } else {
            shown.push_back(Over(field, r));
        }
    }
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_GE(DifferentShare(shown[i], shown[j]), 0.10)
                << pieces[i].SpriteName() << " vs " << pieces[j].SpriteName();
    // And every filter and overlay changes the field it lies on.
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i].kind != Piece::Kind::Wallpaper) {
            EXPECT_GE(DifferentShare(shown[i], field), 0.10) << pieces[i].SpriteName();
        }
}

// The renderer knows a scenery sprite by its name; other sprites stay its own.
TEST(SceneryArt, SpriteNamesNameTheirPieces) {
    std::set<std::string> names;
    for (const Piece& piece : AllPieces()) {
        EXPECT_EQ(PieceForSprite(piece.SpriteName()), piece) << piece.SpriteName();
        names.insert(piece.SpriteName());
    }
    EXPECT_EQ(names.size(), AllPieces().size());
    EXPECT_EQ(PieceForSprite("bossWarningText_dragon"), (Piece{Piece::Kind::WarningText, 1}));
    EXPECT_EQ(PieceForSprite("bossWarningText_monster"), (Piece{Piece::Kind::WarningText, 0}));
    for (const char* other : {"Wallpaper_", "Wallpaper_Moon", "Filter_NoFilter", "OverDraw_NoDrawing", "Filter_Dark2",
                              "placeholder_dragon", ""})
        EXPECT_EQ(PieceForSprite(other), std::nullopt) << other;
}

}  // namespace
}  // namespace ew::scenery
