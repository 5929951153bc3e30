#pragma once
// The battlefield's scenery, painted: a wallpaper for every WallpaperType, a
// look for every FilterType and a figure for every OverDrawType. Each is a
// picture of the whole 1280x720 canvas, painted once at the renderer's pixel
// scale and then shown as one texture: wallpapers are opaque, filters and
// overlays see-through. No SDL here, so tests can paint and compare them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ShapeRaster.h"
#include "data/Enums.h"

namespace ew::scenery {

// Where a unit's feet are on every wallpaper's ground (canvas pixels, y up):
// the field's units stand at world y -2.6.
constexpr float kGroundY = 175;

struct Piece {
    enum class Kind { Wallpaper, Filter, OverDraw, WarningText };
    Kind kind = Kind::Wallpaper;
    int type = 0;  // the WallpaperType, FilterType or OverDrawType; for the text, 1 when the boss is a dragon to collect

    bool operator==(const Piece&) const = default;
    // Its name among the sprites: "Wallpaper_Forest", "Filter_Dark", "OverDraw_Crack", "bossWarningText_dragon".
    std::string SpriteName() const;
};

// The piece a sprite name stands for; nullopt for every other sprite.
std::optional<Piece> PieceForSprite(std::string_view sprite);

// The picture: the whole canvas at `scale` pixels per canvas pixel. The
// berserker's tint is painted white, for its sprite's colour to tint it.
ShapeRaster Paint(const Piece& piece, float scale);

// The boss warning's line for a text piece.
const char* WarningLine(const Piece& piece);

// Every piece there is, in type order: wallpapers, filters, overlays.
std::vector<Piece> AllPieces();

}  // namespace ew::scenery
