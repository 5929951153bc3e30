#pragma once
// The desktop game's command line. Parsed before SDL starts, so a typo gets a
// clear message even on a machine without a display.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/BuildConfig.h"
#include "data/Enums.h"
#include "game/AutoPlayer.h"

#include "OnlineSetup.h"

namespace ew {

struct DesktopOptions {
    static constexpr double kDefaultScreenshotSeconds = 3;

    BuildSwitches switches = BuildSwitches::FromBuild();
    std::optional<std::uint64_t> seed;
    // Who presses for the player: nobody unless asked (--autoplay and friends).
    AutoPlayer::Options player;
    std::string prefsPath;       // empty: the game's own file
    OnlineOptions online;
    std::string screenshotPath;  // empty: open a window
    // Play time: before the screenshot, or before the window closes itself.
    std::optional<double> seconds;
    std::optional<double> pressBackAt;
    // Screenshot mode: touches at canvas pixels (origin lower-left) at given play times.
    struct TapAt {
        double seconds;
        float x, y;
    };
    std::vector<TapAt> tapsAt;
    // Screenshot mode: text typed into the focused input field at given play times.
    struct TypeAt {
        double seconds;
        std::string text;
    };
    std::vector<TypeAt> typesAt;
    // A designer's what-if: the dragon the playground starts as. Such a run
    // plays on a save of its own, as the player never owned that dragon.
    std::optional<CharSkinName> startSkin;
    // A writer's preview of one episode text on the episode board.
    std::optional<std::pair<EpisodeType, std::int32_t>> episodeText;
    // Screenshot mode: the battlefield's wallpaper and filters, set over
    // whatever the game shows on the frames drawn (an art review).
    std::optional<WallpaperType> wallpaper;
    std::vector<FilterType> filters;
    // A developer's sheet of every wallpaper, filter and overlay, labelled; no game runs.
    std::string contactSheetPath;
    bool verbose = false;
    // The settings' music and sound switches, pressed once the game has its
    // audio player (--mute music, --mute sounds): to hear, or record, one alone.
    bool muteMusic = false, muteSounds = false;

    bool ScreenshotMode() const { return !screenshotPath.empty(); }
    // A .bmp name (in any case) asks for BMP; every other accepted name is .png.
    bool ScreenshotIsBmp() const;
    bool PlayerPresses() const {
        return player.tapsPerSecond > 0 || player.autoUpgrade || player.useItems || player.enterDungeons;
    }
    // Without a file named for it, a screenshot or a run as another dragon
    // never touches the player's save.
    bool KeepsOwnSave() const { return prefsPath.empty() && (ScreenshotMode() || startSkin.has_value()); }
    double ScreenshotSeconds() const { return seconds.value_or(kDefaultScreenshotSeconds); }
    // Screenshot runs play whole 1/40 s frames: this many in all, and the back
    // key goes in before frame BackKeyFrame() (the first starting at or after it).
    std::int64_t ScreenshotFrames() const;
    std::int64_t BackKeyFrame() const;
    // The first frame that starts at or after this play time (a tap's, a typed text's).
    static std::int64_t FrameAt(double seconds);

    // Reads the command line into `out`. nullopt when the game goes on;
    // otherwise the exit code, with the help, the version or a one-line usage
    // error already printed.
    static std::optional<int> Parse(int argc, const char* const* argv, DesktopOptions& out);
};

}  // namespace ew
