#pragma once
#include <algorithm>
#include <vector>

#include "data/Enums.h"

namespace ew {

// A snapshot of the battle scene's background: the wallpaper, the filters shown
// (in the background's entry order) and the overlay. An episode takes one
// before it stages its own scene and puts it back afterwards; the background
// controllers make and apply it.
struct BGSetting {
    WallpaperType wallPaper = WallpaperType::Forest;
    std::vector<FilterType> list_filterType;
    OverDrawType overDrawType = OverDrawType::NoDrawing;

    void Modifty(WallpaperType wallpaperTypeToModify) { wallPaper = wallpaperTypeToModify; }
    // A mode that ends while an episode is shown must not come back with the
    // restored background.
    void RemoveBerserkerFilter() { std::erase(list_filterType, FilterType::Berserker); }
    void RemoveHeroFilter() { std::erase(list_filterType, FilterType::ImpossibleIsNothing); }
    bool HasFilter(FilterType t) const {
        return std::find(list_filterType.begin(), list_filterType.end(), t) != list_filterType.end();
    }
};

}  // namespace ew
