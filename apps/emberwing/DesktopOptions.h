#pragma once
// The desktop game's command line. Parsed before SDL starts, so a typo gets a
// clear message even on a machine without a display.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/BuildConfig.h"
#include "data/Enums.h"

namespace ew {

struct DesktopOptions {
    BuildSwitches switches = BuildSwitches::FromBuild();
    std::optional<std::uint64_t> seed;
    bool autoplay = false;
    std::string screenshotPath;  // empty: open a window
    double afterSeconds = 3;     // play time before the screenshot
    std::optional<double> pressBackAt;
    // Screenshot mode: touches at canvas pixels (origin lower-left) at given play times.
    struct TapAt {
        double seconds;
        float x, y;
    };
    std::vector<TapAt> tapsAt;
    // A designer's what-if: the dragon the playground starts as. Such a run
    // plays on a save of its own, as the player never owned that dragon.
    std::optional<CharSkinName> startSkin;
    bool verbose = false;
    bool help = false;

    bool ScreenshotMode() const { return !screenshotPath.empty(); }
    bool KeepsOwnSave() const { return ScreenshotMode() || startSkin.has_value(); }
    // Screenshot runs play whole 1/40 s frames: this many in all, and the back
    // key goes in before frame BackKeyFrame() (the first starting at or after it).
    std::int64_t ScreenshotFrames() const;
    std::int64_t BackKeyFrame() const;

    // nullopt with `error` set on bad input (a --skin that names no dragon included).
    static std::optional<DesktopOptions> Parse(const std::vector<std::string_view>& args, std::string& error);
    static std::string Usage();
};

}  // namespace ew
