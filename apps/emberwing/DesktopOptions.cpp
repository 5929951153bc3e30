/*
 * Reads the command line into a DesktopOptions and turns play times into numbers of 1/40 s frames.
 * Parse first registers each option with a handler, and nothing is read until cli.Parse runs them;
 * a handler checks its own text, then stores the value in the options or throws
 * CLI::ValidationError with a message for the user. Rules that tie two options together come last,
 * because options may be given in any order. The helpers at the top serve the handlers: one tests
 * file endings, one splits a tap and one lists enum names for a refusal.
 */
#include "DesktopOptions.h"

#include <cctype>
#include <cmath>

#include <fmt/format.h>

#include "CommandLine.h"
#include "CommonOptions.h"
#include "NumberArg.h"
#include "platform/UI.h"

namespace ew {
namespace {

// Lowers only the characters of `s`, so `tail` has to be passed in lower case: "Shot.PNG" matches
// ".png", but nothing would match ".PNG". The length test keeps the index below from wrapping
// under zero.
bool EndsWithNoCase(const std::string& s, std::string_view tail) {
    if (s.size() < tail.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != tail[i]) return false;
    return true;
}

// SECONDS:X,Y with the point on the 1280x720 canvas.
std::optional<DesktopOptions::TapAt> ParseTapAt(const std::string& text) {
    // The comma is looked for from the colon on, so one in front of the colon is not taken for the
    // separator. In "2.5:640,360" the colon is at 3 and the comma at 7, which gives "2.5", "640"
    // and "360". Without a colon the search starts at 0, and the next line refuses the text
    // anyway.
    const auto colon = text.find(':'), comma = text.find(',', colon == std::string::npos ? 0 : colon);
    if (colon == std::string::npos || comma == std::string::npos) return std::nullopt;
    // A view, so the three cuts below copy nothing; `text` outlives it.
    const std::string_view all = text;
    auto at = NumberArg::Real(all.substr(0, colon), 0, CommonOptions::kMaxSeconds);
    auto x = NumberArg::Real(all.substr(colon + 1, comma - colon - 1), 0, kCanvasWidth);
    auto y = NumberArg::Real(all.substr(comma + 1), 0, kCanvasHeight);
    if (!at || !x || !y) return std::nullopt;
    return DesktopOptions::TapAt{*at, static_cast<float>(*x), static_cast<float>(*y)};
}

// The names of an enum's members from `first` to `last`, for a refusal.
template <typename E>
std::string NameList(int first, int last) {
    std::string out;
    for (int i = first; i <= last; ++i) {
        const std::string name = ToString(static_cast<E>(i));
        // The range may have gaps: a number whose ToString is empty or starts with a digit counts
        // as having no name and is left out of the list.
        if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) continue;
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out;
}

}  // namespace

bool DesktopOptions::ScreenshotIsBmp() const { return EndsWithNoCase(screenshotPath, ".bmp"); }

std::int64_t DesktopOptions::ScreenshotFrames() const { return std::llround(ScreenshotSeconds() * 40.0); }

// Rounds up, so that an input is not handled before its time: 2.51 s is 100.4 frames and goes to
// frame 101. Time 0 stays on frame 0, as the slack only brings it to just under zero and ceil
// takes it back.
std::int64_t DesktopOptions::FrameAt(double seconds) {
    // The small slack keeps 2.5 s on frame 100 despite binary fractions.
    return static_cast<std::int64_t>(std::ceil(seconds * 40.0 - 1e-6));
}

// Gives -1 when no press was asked for, which matches no frame counted from 0. Parse holds this
// against ScreenshotFrames(): the default 3 s plays frames 0 to 119, so a press at 2.975 s falls
// on the last one, while a press at 3 s gives 120 and is refused.
std::int64_t DesktopOptions::BackKeyFrame() const { return pressBackAt ? FrameAt(*pressBackAt) : -1; }

// The handlers write straight into `o`, so after a refusal it may be partly filled; use it only
// when the result is nullopt.
std::optional<int> DesktopOptions::Parse(int argc, const char* const* argv, DesktopOptions& o) {
    CommandLine cli("emberwing", "Emberwing, the idle dragon battle game, in a window (mouse = touch, Esc = back).");
    CLI::App& app = cli.App();
    CommonOptions::AddSeed(app, o.seed, "seed of the game's random numbers (default: a new one each run; 1 for a screenshot)");
    CommonOptions::AddPlayer(app, o.player);
    CommonOptions::AddPrefs(app, o.prefsPath,
                            "play on that preference file instead of the game's own (a screenshot or --skin run "
                            "then uses it too)");
    OnlineSetup::AddOptions(app, o.online);
    // Parsed into a local, so that `o.seconds` can stay empty when the option is absent. It has to
    // live until cli.Parse has run.
    double seconds = 0;
    // --after-seconds is the name older screenshot scripts use.
    CLI::Option* secondsOption = CommonOptions::AddSeconds(
        app, seconds,
        "play time: before the screenshot (default 3), or before the window closes as the player closing it would "
        "(which saves)",
        "--seconds,--after-seconds");
    app.add_option_function<std::string>(
           "--screenshot",
           [&o](const std::string& path) {
               // An empty name must not get through: ScreenshotMode() is just "the path is not
               // empty", so the run would open a window instead.
               if (path.empty() || !(EndsWithNoCase(path, ".png") || EndsWithNoCase(path, ".bmp")))
                   throw CLI::ValidationError(
                       "--screenshot", fmt::format("'{}' is not a picture file name: it must end in .png (or .bmp)", path));
               o.screenshotPath = path;
           },
           "play offscreen, as fast as possible, and write the last frame to FILE as a 1280x720 PNG, or an "
           "uncompressed BMP for a .bmp name (no window; the game's own save is not touched)")
        ->type_name("FILE");
    app.add_option_function<std::string>(
           "--press-back-at",
           [&o](const std::string& text) {
               // The same bounds go to the check and to RealRefusal, which words the message;
               // change them together.
               auto at = NumberArg::Real(text, 0, CommonOptions::kMaxSeconds);
               if (!at)
                   throw CLI::ValidationError("--press-back-at",
                                              NumberArg::RealRefusal(text, 0, CommonOptions::kMaxSeconds));
               o.pressBackAt = at;
           },
           "press the back key (Esc) at that play time")
        ->type_name("SECONDS");
    app.add_option_function<std::vector<std::string>>(
           "--tap-at",
           [&o](const std::vector<std::string>& taps) {
               // Taps are stored in the order given, not by time, so a reader of tapsAt can't
               // count on rising times. One bad tap throws and ends the parse.
               for (const std::string& text : taps) {
                   auto tap = ParseTapAt(text);
                   if (!tap)
                       throw CLI::ValidationError(
                           "--tap-at",
                           fmt::format("'{}' is not SECONDS:X,Y with X from 0 to 1280 and Y from 0 to 720", text));
                   o.tapsAt.push_back(*tap);
               }
           },
           "screenshot mode: touch the canvas at (X, Y) (1280x720, origin lower-left) at that play time; may repeat")
        ->type_name("SECONDS:X,Y");
    app.add_option_function<std::vector<std::string>>(
           "--type-at",
           [&o](const std::vector<std::string>& types) {
               for (const std::string& text : types) {
                   // Only the first colon separates, so the text may hold more of them: "2:a:b"
                   // types "a:b" at 2 s. Nothing after the colon is accepted too and gives an
                   // empty text.
                   const auto colon = text.find(':');
                   auto at = colon == std::string::npos
                                 ? std::nullopt
                                 : NumberArg::Real(std::string_view(text).substr(0, colon), 0, CommonOptions::kMaxSeconds);
                   if (!at)
                       throw CLI::ValidationError("--type-at", fmt::format("'{}' is not SECONDS:TEXT", text));
                   o.typesAt.push_back({*at, text.substr(colon + 1)});
               }
           },
           "screenshot mode: type TEXT into the input field that has the focus at that play time; may repeat")
        ->type_name("SECONDS:TEXT");
    CommonOptions::AddSkin(app, o.startSkin)->description(
        "start the playground as this dragon (a CharSkinName number, 1 is the baby dragon); plays on a save of its "
        "own");
    app.add_option_function<std::string>(
           "--episode-text",
           [&o](const std::string& text) {
               const auto colon = text.find(':');
               EpisodeType type{};
               std::optional<std::int64_t> sub;
               // Bounded to the 32-bit range so that the cast to std::int32_t below can't change
               // the number. Negative numbers are let through.
               if (colon != std::string::npos) sub = NumberArg::Whole(std::string_view(text).substr(colon + 1), INT32_MIN, INT32_MAX);
               // The colon test has to come first: it keeps FromString from being handed the whole
               // text as a type. "Story:12" ends up as the pair of Story and 12.
               if (colon == std::string::npos || !FromString(text.substr(0, colon), type) || !sub)
                   throw CLI::ValidationError(
                       "--episode-text",
                       fmt::format("'{}' is not TYPE:SUB with TYPE an episode type (Prologue, Tutorial, Story, "
                                   "MeetCollectable, Evolution, Dungeon, Ending) and SUB its number", text));
               o.episodeText = std::make_pair(type, static_cast<std::int32_t>(*sub));
           },
           "a writer's preview: type that episode text on the episode board once the playground has started "
           "(the board only, without the episode's staging; touches read on)")
        ->type_name("TYPE:SUB");
    app.add_option_function<std::vector<std::string>>(
           "--mute",
           [&o](const std::vector<std::string>& what) {
               // Each word only switches its own flag on, so giving both mutes both and repeating
               // one changes nothing.
               for (const std::string& w : what) {
                   if (w == "music") o.muteMusic = true;
                   else if (w == "sounds") o.muteSounds = true;
                   else throw CLI::ValidationError("--mute", fmt::format("'{}' is neither music nor sounds", w));
               }
           },
           "switch the music or the sound effects off as the settings menu does (a window run; may repeat)")
        ->type_name("music|sounds");
    app.add_option_function<std::string>(
           "--wallpaper",
           [&o](const std::string& name) {
               WallpaperType t{};
               // FromString alone decides what is accepted; the range 1 to 13 only shapes the
               // message. A wallpaper outside it that FromString knows would work but be absent
               // from the list, so widen the range along with the enum.
               if (!FromString(name, t))
                   throw CLI::ValidationError("--wallpaper", fmt::format("'{}' is not a wallpaper; one of {}", name,
                                                                         NameList<WallpaperType>(1, 13)));
               o.wallpaper = t;
           },
           "screenshot mode: show this wallpaper on the battlefield, whatever the game would show")
        ->type_name("TYPE");
    app.add_option_function<std::vector<std::string>>(
           "--filter",
           [&o](const std::vector<std::string>& names) {
               for (const std::string& name : names) {
                   FilterType t{};
                   // NoFilter is turned down even where FromString knows the name, so each entry
                   // in `filters` asks for a real filter. Order and repeats are kept as given.
                   if (!FromString(name, t) || t == FilterType::NoFilter)
                       throw CLI::ValidationError("--filter", fmt::format("'{}' is not a filter; one of {}", name,
                                                                          NameList<FilterType>(10, 72)));
                   o.filters.push_back(t);
               }
           },
           "screenshot mode: lay this filter over the battlefield too; may repeat")
        ->type_name("TYPE");
    app.add_option_function<std::string>(
           "--contact-sheet",
           [&o](const std::string& path) {
               // PNG only, unlike --screenshot, which takes .bmp as well.
               if (!EndsWithNoCase(path, ".png"))
                   throw CLI::ValidationError("--contact-sheet", fmt::format("'{}' must end in .png", path));
               o.contactSheetPath = path;
           },
           "write one PNG with every wallpaper, filter and overlay, each labelled, and exit (no game runs)")
        ->type_name("FILE");
    CommonOptions::AddVerbose(app, o.verbose);
    CommonOptions::AddBuildSwitches(app, o.switches);

    // A value here means the run is over, so the checks below see only a command line that parsed.
    if (auto rc = cli.Parse(argc, argv)) return rc;
    // Without the count, an absent option would store 0 and ScreenshotSeconds() would never fall
    // back to its default.
    if (secondsOption->count() > 0) o.seconds = seconds;
    // Screenshot-only options are refused in a window run rather than silently ignored.
    if (!o.tapsAt.empty() && !o.ScreenshotMode()) return cli.UsageError("--tap-at only goes with --screenshot FILE");
    if (!o.typesAt.empty() && !o.ScreenshotMode()) return cli.UsageError("--type-at only goes with --screenshot FILE");
    if ((o.wallpaper || !o.filters.empty()) && !o.ScreenshotMode())
        return cli.UsageError("--wallpaper and --filter only go with --screenshot FILE");
    if (!o.contactSheetPath.empty() && o.ScreenshotMode())
        return cli.UsageError("--contact-sheet writes a picture of its own: leave out --screenshot");
    // The frame that handles the press has to run before the picture is taken.
    if (o.ScreenshotMode() && o.pressBackAt && o.BackKeyFrame() >= o.ScreenshotFrames())
        return cli.UsageError(fmt::format("--press-back-at ({}) must come before --seconds ({}) to show in the screenshot",
                                          *o.pressBackAt, o.ScreenshotSeconds()));
    return std::nullopt;
}

}  // namespace ew
