#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// The look rasteriser is pure (no SDL), so it is compiled into the tests
// directly; the shapes come from Geometry.cpp, which DesktopArtTest brings in.
#include "../../apps/emberwing/ShapeRaster.cpp"

namespace ew {
namespace {

int Inked(const ShapeRaster& r) {
    int n = 0;
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x) n += r.At(x, y).a > 0;
    return n;
}

// What SDL's blending leaves on an opaque screen when `c` is drawn over `dst`.
Color BlendOnScreen(Color c, Color dst) {
    auto mix = [&](int s, int d) { return static_cast<std::uint8_t>((s * c.a + d * (255 - c.a) + 127) / 255); };
    return {mix(c.r, dst.r), mix(c.g, dst.g), mix(c.b, dst.b), 255};
}

// A pixel takes a shape's ink when its centre lies inside, as the screen's
// own triangle fill does, so a look drawn once covers the pixels it covered
// when it was drawn shape by shape.
TEST(ShapeRaster, InksThePixelsWhoseCentresLieInside) {
    struct Case {
        const char* what;
        Rect box;
        Vec2 origin;
        int pixels;
    };
    const Case cases[] = {
        {"whole pixels", {0, 0, 4, 3}, {}, 12},
        {"edges through pixel centres: left and top in, right and bottom out", {0.5f, 0.5f, 3, 2}, {}, 6},
        {"edges short of the centres", {0.6f, 0.6f, 2.8f, 1.8f}, {}, 2},
        {"thinner than a pixel, between centres", {1.1f, 1.1f, 0.3f, 0.3f}, {}, 0},
        {"placed by the origin", {-2, -2, 4, 3}, {-2, -2}, 12},
        {"partly off the picture", {-3, -1, 5, 2}, {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShapeRaster r(8, 6, c.origin);
        r.Fill(BoxPolygon(c.box), {10, 20, 30, 255});
        EXPECT_EQ(Inked(r), c.pixels);
    }
    // A disc covers its area, give or take its rim.
    ShapeRaster disc(40, 40, {-20, -20});
    disc.Fill(EllipsePolygon({0, 0}, {15, 15}), {200, 0, 0, 255});
    EXPECT_NEAR(Inked(disc), 3.14159 * 15 * 15, 40);
    EXPECT_EQ(disc.At(20, 20), (Color{200, 0, 0, 255}));
    EXPECT_EQ(disc.At(0, 0).a, 0);
}

// A glow is rings of see-through ink over each other. Shown as one picture
// over any background it must look as the rings did blended one by one.
TEST(ShapeRaster, SeeThroughShapesAddUpAsBlendingEachOnScreenWould) {
    const std::vector<Color> rings = {{255, 200, 120, 128}, {255, 230, 160, 168}, {255, 250, 220, 217}, {40, 20, 30, 255}};
    ShapeRaster r(1, 1);
    const Polygon pixel = BoxPolygon({0, 0, 1, 1});
    for (const Color backdrop : {Color{126, 192, 238, 255}, Color{98, 160, 72, 255}, Color{0, 0, 0, 255}, Color::White()}) {
        SCOPED_TRACE(::testing::Message() << int{backdrop.r} << "," << int{backdrop.g} << "," << int{backdrop.b});
        for (std::size_t layers = 1; layers <= 3; ++layers) {
            ShapeRaster picture(1, 1);
            Color screen = backdrop;
            for (std::size_t i = 0; i < layers; ++i) {
                picture.Fill(pixel, rings[i]);
                screen = BlendOnScreen(rings[i], screen);
            }
            const Color shown = BlendOnScreen(picture.At(0, 0), backdrop);
            EXPECT_NEAR(shown.r, screen.r, 2) << layers;
            EXPECT_NEAR(shown.g, screen.g, 2) << layers;
            EXPECT_NEAR(shown.b, screen.b, 2) << layers;
        }
    }
    // Opaque ink over see-through ink is simply opaque.
    r.Fill(pixel, rings[0]);
    r.Fill(pixel, rings[3]);
    EXPECT_EQ(r.At(0, 0), rings[3]);
}

// The flash layer whitens fills, not the outlines drawn over them; and a
// texture's see-through border keeps the colour of the ink beside it, so a
// filtered edge does not darken.
TEST(ShapeRaster, FlashLightsFillsOnlyAndEdgesKeepTheirColour) {
    ShapeRaster r(6, 1);
    r.Fill(BoxPolygon({1, 0, 4, 1}), {200, 60, 40, 255}, true);                    // a fill
    r.Fill(BoxPolygon({3, 0, 1, 1}), {34, 26, 40, 255}, false);                    // an outline over it
    r.Fill(BoxPolygon({4, 0, 1, 1}), {255, 255, 255, 102}, true);                  // a see-through highlight
    const std::vector<std::uint32_t> flash = r.FlashPixels(), pixels = r.Pixels();
    auto alpha = [](std::uint32_t argb) { return argb >> 24; };
    EXPECT_EQ(alpha(flash[0]), 0u);
    EXPECT_EQ(alpha(flash[1]), 255u);
    EXPECT_EQ(alpha(flash[3]), 0u);
    EXPECT_EQ(alpha(flash[4]), 255u);  // lit under lit stays lit
    for (std::uint32_t f : flash) EXPECT_EQ(f & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(pixels[1], 0xFFC83C28u);  // ARGB
    EXPECT_EQ(pixels[3], 0xFF221A28u);
    // The empty pixels at both ends: transparent, in their neighbour's colour.
    EXPECT_EQ(pixels[0], 0x00C83C28u);
    EXPECT_EQ(alpha(pixels[5]), 0u);
    EXPECT_EQ(pixels[5] & 0xFFFFFFu, pixels[4] & 0xFFFFFFu);
}

}  // namespace
}  // namespace ew
