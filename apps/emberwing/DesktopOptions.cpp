#include "DesktopOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "data/UnitDB.h"

namespace ew {
namespace {

template <typename T>
bool ParseNumber(std::string_view s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool ParseSeconds(std::string_view s, double& out) { return ParseNumber(s, out) && std::isfinite(out) && out >= 0; }

}  // namespace

std::int64_t DesktopOptions::ScreenshotFrames() const { return std::llround(afterSeconds * 40.0); }

std::int64_t DesktopOptions::BackKeyFrame() const {
    // The small slack keeps 2.5 s on frame 100 despite binary fractions.
    return pressBackAt ? static_cast<std::int64_t>(std::ceil(*pressBackAt * 40.0 - 1e-6)) : -1;
}

std::string DesktopOptions::Usage() {
    return fmt::format(
        "usage: emberwing [options]\n"
        "  --seed S                 seed of the game's random numbers\n"
        "  --autoplay               let the game press for the player (5 taps a second, the\n"
        "                           cheapest upgrade each second, a lost boss called again)\n"
        "  --screenshot FILE        play offscreen, as fast as possible, and write the last frame\n"
        "                           to FILE as a 1280x720 PNG, or BMP when FILE ends in .bmp\n"
        "                           (no window, no save touched)\n"
        "  --after-seconds N        play time before the screenshot (default 3)\n"
        "  --press-back-at SECONDS  press the back key (Esc) at that play time\n"
        "  --tap-at SECONDS:X,Y     screenshot mode: touch the canvas at (X, Y) (1280x720, origin lower-left)\n"
        "  --skin CODE              start the playground as this dragon (a CharSkinName number,\n"
        "                           1 is the baby dragon); plays on a save of its own\n"
        "  --verbose                show the game's info log lines too\n"
        "  --help                   this text\n"
        "build switches:\n{}",
        BuildSwitches::kFlagHelp);
}

std::optional<DesktopOptions> DesktopOptions::Parse(const std::vector<std::string_view>& args, std::string& error) {
    DesktopOptions o;
    bool afterGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view a = args[i];
        auto value = [&](std::string_view& v) {
            if (i + 1 >= args.size()) {
                error = fmt::format("{} needs a value", a);
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string_view v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--seed") {
            std::uint64_t seed = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, seed)) {
                error = fmt::format("--seed takes a non-negative integer, not '{}'", v);
                return std::nullopt;
            }
            o.seed = seed;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--screenshot") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = "--screenshot needs a file name";
                return std::nullopt;
            }
            o.screenshotPath = std::string(v);
        } else if (a == "--after-seconds") {
            if (!value(v)) return std::nullopt;
            if (!ParseSeconds(v, o.afterSeconds)) {
                error = fmt::format("--after-seconds takes a non-negative number of seconds, not '{}'", v);
                return std::nullopt;
            }
            afterGiven = true;
        } else if (a == "--press-back-at") {
            double at = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseSeconds(v, at)) {
                error = fmt::format("--press-back-at takes a non-negative number of seconds, not '{}'", v);
                return std::nullopt;
            }
            o.pressBackAt = at;
        } else if (a == "--tap-at") {
            if (!value(v)) return std::nullopt;
            double at = 0;
            float x = 0, y = 0;
            char tail = 0;
            std::string text(v);
            if (std::sscanf(text.c_str(), "%lf:%f,%f%c", &at, &x, &y, &tail) != 3 || !(at >= 0) || !(x >= 0) ||
                !(y >= 0) || x > 1280 || y > 720) {
                error = fmt::format("--tap-at takes SECONDS:X,Y inside the 1280x720 canvas, not '{}'", v);
                return std::nullopt;
            }
            o.tapsAt.push_back({at, x, y});
        } else if (a == "--skin") {
            std::int32_t code = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, code)) {
                error = fmt::format("--skin takes a CharSkinName number, not '{}'", v);
                return std::nullopt;
            }
            o.startSkin = static_cast<CharSkinName>(code);
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (!o.switches.ApplyFlag(a)) {
            error = fmt::format("unknown option '{}'", a);
            return std::nullopt;
        }
    }
    if (o.help) return o;
    if (afterGiven && !o.ScreenshotMode()) {
        error = "--after-seconds only goes with --screenshot FILE";
        return std::nullopt;
    }
    // The frame that handles the press has to run before the picture is taken.
    if (o.ScreenshotMode() && o.pressBackAt && o.BackKeyFrame() >= o.ScreenshotFrames()) {
        error = fmt::format("--press-back-at ({}) must come before --after-seconds ({}) to show in the screenshot",
                            *o.pressBackAt, o.afterSeconds);
        return std::nullopt;
    }
    if (o.startSkin) {
        // Asked here, before a window opens: the game itself would only log
        // the refusal and play on as the saved dragon. A table that does not
        // load is the game's to report when it starts.
        std::string tableError;
        auto db = UnitDB::LoadFromAssets(&tableError);
        const auto isSkin = [&](const UnitInfo& u) { return u.TheSkinName() == *o.startSkin; };
        if (db && std::none_of(db->DraInfos().begin(), db->DraInfos().end(), isSkin)) {
            // A number the enum does not know comes back as itself.
            const std::string code = std::to_string(static_cast<std::int32_t>(*o.startSkin));
            const std::string name = ToString(*o.startSkin);
            error = fmt::format("--skin {}{} is not a dragon skin", code,
                                name == code ? "" : fmt::format(" ({})", name));
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace ew
