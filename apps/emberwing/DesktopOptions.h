#pragma once
// The desktop game's command line. Parsed before SDL starts, so a typo gets a
// clear message even on a machine without a display.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/BuildConfig.h"

namespace ew {

struct DesktopOptions {
    BuildSwitches switches = BuildSwitches::FromBuild();
    std::optional<std::uint64_t> seed;
    bool autoplay = false;
    std::string screenshotPath;  // empty: open a window
    double afterSeconds = 3;     // play time before the screenshot
    std::optional<double> pressBackAt;
    bool verbose = false;
    bool help = false;

    bool ScreenshotMode() const { return !screenshotPath.empty(); }
    // Screenshot runs play whole 1/40 s frames: this many in all, and the back
    // key goes in before frame BackKeyFrame() (the first starting at or after it).
    std::int64_t ScreenshotFrames() const;
    std::int64_t BackKeyFrame() const;

    // nullopt with `error` set on bad input.
    static std::optional<DesktopOptions> Parse(const std::vector<std::string_view>& args, std::string& error);
    static std::string Usage();
};

}  // namespace ew
