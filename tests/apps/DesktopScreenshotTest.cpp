#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "apps/RunApp.h"
#include "apps/ScratchDirTest.h"
#include "platform/sqlite/SqlitePrefStore.h"

#ifndef EW_DESKTOP_BINARY
#define EW_DESKTOP_BINARY ""
#endif

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int exitCode = -1;
    std::string output;  // standard output and error together
};

// `env` is put before the command: VARIABLE=value pairs.
// These shots are of the battle: the player skips the prologue and reads its
// last page at once, which takes about three seconds of play.
constexpr const char* kPastTheStory = " --skip-prologue --reader-seconds 0 ";

RunResult RunDesktop(const std::string& args, const std::string& env = "") {
    RunResult r;
    // SDL's drivers and the font libraries keep allocations until exit, which an
    // AddressSanitizer build of the app reports as leaks; our own code's leaks
    // are caught by the in-process tests.
    std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + env + " '" + EW_DESKTOP_BINARY + "' " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

struct PngSize {
    bool signatureOk = false;
    unsigned width = 0, height = 0;
};

PngSize ReadPngHeader(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> head(24);
    in.read(reinterpret_cast<char*>(head.data()), 24);
    PngSize s;
    if (in.gcount() != 24) return s;
    const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    s.signatureOk = std::equal(sig, sig + 8, head.begin()) && std::string(head.begin() + 12, head.begin() + 16) == "IHDR";
    auto be32 = [&](int at) {
        return (unsigned{head[at]} << 24) | (unsigned{head[at + 1]} << 16) | (unsigned{head[at + 2]} << 8) | head[at + 3];
    };
    s.width = be32(16);
    s.height = be32(20);
    return s;
}

// An uncompressed screenshot, read back pixel by pixel (top row first).
struct Bitmap {
    int width = 0, height = 0;
    std::vector<std::array<unsigned char, 3>> rgb;
    std::array<unsigned char, 3> At(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

std::optional<Bitmap> ReadBmp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> f((std::istreambuf_iterator<char>(in)), {});
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(f[at]) | (static_cast<std::uint32_t>(f[at + 1]) << 8) |
               (static_cast<std::uint32_t>(f[at + 2]) << 16) | (static_cast<std::uint32_t>(f[at + 3]) << 24);
    };
    if (f.size() < 54 || f[0] != 'B' || f[1] != 'M') return std::nullopt;
    Bitmap b;
    const std::uint32_t offset = u32(10), compression = u32(30);
    b.width = static_cast<std::int32_t>(u32(18));
    const std::int32_t rawHeight = static_cast<std::int32_t>(u32(22));
    const int bpp = f[28] | (f[29] << 8);
    b.height = rawHeight < 0 ? -rawHeight : rawHeight;
    if (b.width <= 0 || (bpp != 24 && bpp != 32)) return std::nullopt;
    // 32-bit pictures say where each channel sits; plain ones are blue, green, red.
    std::uint32_t masks[3] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu};
    if (compression == 3 && bpp == 32)
        for (int c = 0; c < 3; ++c) masks[c] = u32(54 + 4 * c);
    const std::size_t stride = (static_cast<std::size_t>(bpp) * b.width + 31) / 32 * 4;
    if (f.size() < offset + stride * b.height) return std::nullopt;
    b.rgb.resize(static_cast<std::size_t>(b.width) * b.height);
    for (int y = 0; y < b.height; ++y) {
        const int row = rawHeight < 0 ? y : b.height - 1 - y;
        for (int x = 0; x < b.width; ++x) {
            const std::size_t at = offset + row * stride + static_cast<std::size_t>(x) * (bpp / 8);
            const std::uint32_t px = bpp == 32 ? u32(at) : (f[at] | (f[at + 1] << 8) | (f[at + 2] << 16));
            auto& out = b.rgb[static_cast<std::size_t>(y) * b.width + x];
            for (int c = 0; c < 3; ++c) {
                const std::uint32_t m = masks[c];
                int shift = 0;
                while (m && !((m >> shift) & 1)) ++shift;
                out[static_cast<std::size_t>(c)] = static_cast<unsigned char>((px & m) >> shift);
            }
        }
    }
    return b;
}

// Text is black with a white outline on the field's wallpapers: a box holds
// drawn text when it has both inks, which neither the sky nor the ground has.
struct Inks {
    int dark = 0, light = 0;
};
Inks InksIn(const Bitmap& b, int x0, int y0, int x1, int y1) {
    Inks n;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            auto p = b.At(x, y);
            if (p[0] < 60 && p[1] < 60 && p[2] < 60) ++n.dark;
            if (p[0] > 225 && p[1] > 225 && p[2] > 225) ++n.light;
        }
    return n;
}

class DesktopApp : public ew::testing_apps::ScratchDirTest {
protected:
    void SetUp() override {
        if (std::string(EW_DESKTOP_BINARY).empty() || !fs::exists(EW_DESKTOP_BINARY))
            GTEST_SKIP() << "the desktop app is not built here";
        ScratchDirTest::SetUp();
    }
};

// The intro's start is pressed for the player, so three seconds in this is the
// playground; with the back key pressed it is the quit question on top.
TEST_F(DesktopApp, ScreenshotIsA1280x720Png) {
    for (const char* extra : {"", "--press-back-at 2", "--autoplay --seed 7", "--autoplay --skin 9"}) {
        SCOPED_TRACE(extra);
        fs::path png = _dir / "shot.png";
        fs::remove(png);
        auto r = RunDesktop("--screenshot '" + png.string() + "' --after-seconds 3 " + extra);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_NE(r.output.find(png.string()), std::string::npos) << r.output;
        auto size = ReadPngHeader(png);
        EXPECT_TRUE(size.signatureOk);
        EXPECT_EQ(size.width, 1280u);
        EXPECT_EQ(size.height, 720u);
    }
}

TEST_F(DesktopApp, UnwritableScreenshotFailsWithTheReason) {
    fs::path png = _dir / "no-such-dir" / "shot.png";
    auto r = RunDesktop("--screenshot '" + png.string() + "' --after-seconds 0");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.output.find(png.string()), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(png));
}

// The save the game makes two minutes in cannot be written while another
// program holds the file's write lock: the run shows it on screen, says so on
// stderr and ends with exit code 1. Without the lock the same run saves.
TEST_F(DesktopApp, SaveThatCannotBeWrittenIsShownAndFailsTheRun) {
    const fs::path prefs = _dir / "prefs.db";
    ASSERT_NE(ew::OpenSqlitePrefStore(prefs.string()), nullptr);
    // The notice's box, in picture rows from the top: red where it is drawn.
    auto noticePixels = [](const Bitmap& b) {
        int n = 0;
        for (int y = 184; y < 230; ++y)
            for (int x = 200; x < 1080; ++x) {
                auto p = b.At(x, y);
                n += p[0] > 120 && p[1] < 60 && p[2] < 60;
            }
        return n;
    };
    for (const bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "write lock held" : "file free");
        sqlite3* holder = nullptr;
        if (locked) {
            ASSERT_EQ(sqlite3_open(prefs.string().c_str(), &holder), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        const fs::path bmp = _dir / "shot.bmp";
        ew::testing_apps::AppLaunch how;
        how.env = {{"ASAN_OPTIONS", "detect_leaks=0"}};
        const auto r = ew::testing_apps::RunApp(
            EW_DESKTOP_BINARY,
            {"--screenshot", bmp.string(), "--seconds", "200", "--autoplay", "--skip-prologue", "--reader-seconds", "0",
             "--prefs", prefs.string()},
            how);
        if (holder) {
            sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(holder);
        }
        ASSERT_EQ(r.signal, 0) << r.err;
        auto shot = ReadBmp(bmp);
        ASSERT_TRUE(shot.has_value()) << r.err;
        if (locked) {
            EXPECT_EQ(r.exitCode, 1) << r.err;
            EXPECT_NE(r.err.find("emberwing: the last save could not be written to " + prefs.string()), std::string::npos)
                << r.err;
            EXPECT_GT(noticePixels(*shot), 20000);
        } else {
            EXPECT_EQ(r.exitCode, 0) << r.err;
            EXPECT_LT(noticePixels(*shot), 2000);
        }
    }
}

// A file-size limit makes the picture's write fail: an error, not a process
// killed by SIGXFSZ, and no cut-off picture left behind.
TEST_F(DesktopApp, ScreenshotOverTheFileSizeLimitFailsWithTheReason) {
    const fs::path bmp = _dir / "big.bmp";
    ew::testing_apps::AppLaunch how;
    how.env = {{"ASAN_OPTIONS", "detect_leaks=0"}};
    how.fileSizeLimit = 256 * 1024;  // a 1280x720 BMP takes 2.7 MB
    const auto r = ew::testing_apps::RunApp(EW_DESKTOP_BINARY, {"--screenshot", bmp.string(), "--seconds", "0"}, how);
    ASSERT_EQ(r.signal, 0) << "killed by signal " << r.signal << "\n" << r.err;
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("cannot write " + bmp.string()), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(bmp));
}

// The picture is the game's own state, so one run is the same picture every
// time, and a --skin that reached the playground shows another dragon.
TEST_F(DesktopApp, SkinChangesTheDragonInTheScreenshot) {
    auto shoot = [&](const std::string& name, const std::string& extra) {
        fs::path png = _dir / name;
        auto r = RunDesktop("--screenshot '" + png.string() + "' --after-seconds 6 --autoplay " + kPastTheStory + extra);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        std::ifstream in(png, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string baby = shoot("baby.png", ""), red = shoot("red.png", "--skin 9"),
                      redAgain = shoot("red2.png", "--skin 9"), mecha = shoot("mecha.png", "--skin 85"),
                      babyByCode = shoot("baby1.png", "--skin 1");
    ASSERT_FALSE(red.empty());
    EXPECT_EQ(red, redAgain);
    EXPECT_NE(red, baby);
    EXPECT_NE(red, mecha);
    EXPECT_EQ(babyByCode, baby);  // the baby dragon is where a new game starts anyway
}

// Two minutes of a playing player: once the dragon has grown to level two the
// stage and the kill count are drawn at the top centre. A player who only taps
// is still at level one then, and those places stay empty sky.
TEST_F(DesktopApp, WaveTextsAreDrawnAtTheTopOnceTheDragonHasGrown) {
    struct Case {
        const char* extra;
        bool textsShown;
    };
    // Two minutes in, the dragon has grown past level one; at the start it has not.
    for (const Case& c : {Case{"--after-seconds 123", true}, Case{"--after-seconds 4", false}}) {
        SCOPED_TRACE(c.extra);
        fs::path bmp = _dir / "hud.bmp";
        fs::remove(bmp);
        auto r = RunDesktop("--autoplay --screenshot '" + bmp.string() + "' " + kPastTheStory + c.extra);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        auto shot = ReadBmp(bmp);
        ASSERT_TRUE(shot.has_value());
        ASSERT_EQ(shot->width, 1280);
        ASSERT_EQ(shot->height, 720);
        const Inks stage = InksIn(*shot, 440, 24, 840, 70), kills = InksIn(*shot, 540, 80, 740, 112);
        if (c.textsShown) {
            EXPECT_GT(stage.dark, 150);
            EXPECT_GT(stage.light, 150);
            EXPECT_GT(kills.dark, 60);
            EXPECT_GT(kills.light, 60);
        } else {
            EXPECT_EQ(stage.dark, 0);
            EXPECT_EQ(kills.dark, 0);
        }
    }
}

// A touch on the item button opens the item menu, whose pale rows then cover
// the middle of the battlefield.
TEST_F(DesktopApp, TappingTheItemButtonShowsTheItemMenu) {
    auto paleRowPixels = [&](const std::string& extra) {
        fs::path bmp = _dir / "items.bmp";
        fs::remove(bmp);
        // Past the first boss, whose reward is where the tutorial hands over the item button.
        auto r = RunDesktop("--autoplay --after-seconds 90 --screenshot '" + bmp.string() + "' " + kPastTheStory + extra);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        auto shot = ReadBmp(bmp);
        if (!shot) return -1;
        int n = 0;
        for (int y = 180; y < 700; ++y)
            for (int x = 190; x < 1250; ++x) {
                auto p = shot->At(x, y);
                if (p[0] > 225 && p[1] > 222 && p[2] > 212 && p[0] >= p[2]) ++n;
            }
        return n;
    };
    const int closed = paleRowPixels(""), open = paleRowPixels("--tap-at 85:194,40");
    EXPECT_LT(closed, 20000);
    EXPECT_GT(open, 150000);
}

// The accelerated renderer draws what the software one draws: the looks are
// the same pictures, and the shapes fill the same pixels. It needs a GL
// driver, which a machine may not have.
TEST_F(DesktopApp, BothRenderersDrawTheSamePicture) {
    // Later on, monsters have come and gone and looks have been dropped and drawn anew.
    for (const char* moment : {"--after-seconds 6", "--after-seconds 23 --seed 7", "--after-seconds 163 --seed 3"}) {
        SCOPED_TRACE(moment);
        std::optional<Bitmap> shots[2];
        const char* renderers[2] = {"software", "accelerated"};
        for (int i = 0; i < 2; ++i) {
            const fs::path bmp = _dir / (std::string(renderers[i]) + ".bmp");
            auto r = RunDesktop("--autoplay --screenshot '" + bmp.string() + "' " + kPastTheStory + moment,
                                std::string("EMBERWING_RENDERER=") + renderers[i]);
            if (i == 1 && r.exitCode != 0 && r.output.find("cannot create an accelerated renderer") != std::string::npos)
                GTEST_SKIP() << "no accelerated renderer here: " << r.output;
            ASSERT_EQ(r.exitCode, 0) << r.output;
            shots[i] = ReadBmp(bmp);
            ASSERT_TRUE(shots[i].has_value());
        }
        ASSERT_EQ(shots[0]->rgb.size(), shots[1]->rgb.size());
        long long total = 0;
        int far = 0;
        for (std::size_t p = 0; p < shots[0]->rgb.size(); ++p) {
            int worst = 0;
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(int{shots[0]->rgb[p][c]} - int{shots[1]->rgb[p][c]}));
            total += worst;
            far += worst > 48;
        }
        // Edge pixels may round either way; nothing else may differ.
        EXPECT_LT(static_cast<double>(total) / static_cast<double>(shots[0]->rgb.size()), 0.5);
        EXPECT_LT(far, 300);
    }
}

// Either renderer can be asked for; a name that is none is refused with the
// choices, before anything is drawn or written.
// An art review: the battlefield shows the asked wallpaper and filters, and
// the contact sheet holds every piece.
TEST_F(DesktopApp, AskedWallpaperAndFiltersAreShownAndTheSheetIsWritten) {
    auto shoot = [&](const std::string& name, const std::string& extra) {
        fs::path bmp = _dir / name;
        auto r = RunDesktop("--screenshot '" + bmp.string() + "' --after-seconds 3 " + extra);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return ReadBmp(bmp);
    };
    const auto volcano = shoot("volcano.bmp", "--wallpaper Volcano"), artic = shoot("artic.bmp", "--wallpaper Artic"),
               dark = shoot("dark.bmp", "--wallpaper Artic --filter Dark --filter PvpLose");
    ASSERT_TRUE(volcano && artic && dark);
    // Sky pixels at the top right: red-black over the volcano, pale blue over the ice, dimmed in the dark.
    auto brightness = [](const Bitmap& b) {
        long sum = 0;
        for (int y = 200; y < 260; ++y)
            for (int x = 1100; x < 1260; ++x) {
                auto p = b.At(x, y);
                sum += p[0] + p[1] + p[2];
            }
        return sum / (60 * 160);
    };
    EXPECT_GT(brightness(*artic), brightness(*volcano) + 200);
    EXPECT_LT(brightness(*dark), brightness(*artic) - 150);

    fs::path sheet = _dir / "sheet.png";
    auto r = RunDesktop("--contact-sheet '" + sheet.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto size = ReadPngHeader(sheet);
    EXPECT_TRUE(size.signatureOk);
    EXPECT_EQ(size.width, 4u * 480u);
    EXPECT_EQ(size.height, 6u * 270u);
}

TEST_F(DesktopApp, RendererIsChosenByTheEnvironment) {
    struct Case {
        const char* value;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {"software", 0, ""},
        {"Software", 0, ""},
        {"auto", 0, ""},
        {"", 0, ""},
        {"gpu", 1, "EMBERWING_RENDERER=gpu names no renderer: use software, accelerated or auto"},
        {"soft ware", 1, "names no renderer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const fs::path png = _dir / "shot.png";
        fs::remove(png);
        auto r = RunDesktop("--screenshot '" + png.string() + "' --after-seconds 1",
                            std::string("EMBERWING_RENDERER='") + c.value + "'");
        EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_EQ(fs::exists(png), c.exitCode == 0);
    }
}

// A late boss fight: every hit a big number, the dragon tapping as fast as a
// player does. Played from a save of the simulated player's first quarter hour.
class BusyBossFight : public DesktopApp {
protected:
    void SetUp() override {
        DesktopApp::SetUp();
        if (IsSkipped()) return;
        _save = _dir / "late.db";
        const auto sim = ew::testing_apps::RunApp(EW_SIM_BINARY, {"play", "--prefs", _save.string(), "--seconds", "900",
                                                                  "--taps-per-second", "5", "--auto-upgrade"});
        ASSERT_EQ(sim.exitCode, 0) << sim.err;
    }
    // The fight `seconds` in, optionally with extra options; on a copy of the
    // save, so every shot starts from the same game.
    std::optional<Bitmap> Shot(int seconds, const std::string& extra = "") {
        const fs::path prefs = _dir / ("shot" + std::to_string(_shots) + ".db");
        const fs::path bmp = _dir / ("shot" + std::to_string(_shots++) + ".bmp");
        fs::copy_file(_save, prefs, fs::copy_options::overwrite_existing);
        auto r = RunDesktop("--prefs '" + prefs.string() + "' --autoplay --screenshot '" + bmp.string() +
                            "' --seconds " + std::to_string(seconds) + " " + extra);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return ReadBmp(bmp);
    }
    fs::path _save;
    int _shots = 0;
};

bool Is(const std::array<unsigned char, 3>& p, int r, int g, int b, int tolerance = 0) {
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
}

// The boss's bar and its clock, found by their own inks, hold next to none of
// the numbers' inks however busy the fight is.
TEST_F(BusyBossFight, TheHealthBarStaysReadable) {
    int fights = 0;
    // Moments along the first minute until two of them fall in a boss fight:
    // when the fights come depends on the whole game, which later work changes.
    for (int seconds = 13; seconds <= 61 && fights < 2; seconds += 3) {
        SCOPED_TRACE(seconds);
        const auto shot = Shot(seconds);
        ASSERT_TRUE(shot.has_value());
        int x0 = shot->width, y0 = shot->height, x1 = -1, y1 = -1;
        bool clock = false;
        for (int y = 0; y < shot->height; ++y)
            for (int x = 0; x < shot->width; ++x) {
                const auto p = shot->At(x, y);
                const bool bar = Is(p, 228, 58, 48) || Is(p, 70, 32, 38);
                const bool ticking = Is(p, 40, 44, 70) || Is(p, 96, 188, 255);
                if (!bar && !ticking) continue;
                clock |= ticking;
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        if (!clock) continue;  // between fights
        ++fights;
        // With the frame around it.
        x0 = std::max(0, x0 - 4), y0 = std::max(0, y0 - 4);
        x1 = std::min(shot->width - 1, x1 + 4), y1 = std::min(shot->height - 1, y1 + 4);
        int ink = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const auto p = shot->At(x, y);
                ink += Is(p, 255, 255, 255, 15) || Is(p, 255, 196, 40, 12) || Is(p, 206, 150, 255, 12);
            }
        EXPECT_LT(ink, (x1 - x0 + 1) * (y1 - y0 + 1) / 100) << "bar " << x0 << "," << y0 << " to " << x1 << "," << y1;
    }
    EXPECT_GE(fights, 2);
}

// With the quit question up in the middle of the fight, the numbers, the hit
// flashes and the loot lie under its dim like the rest of the battlefield:
// beside the board nothing is brighter than the dim lets through, where a
// moment before, without it, the numbers' white showed.
TEST_F(BusyBossFight, NumbersAndLootLieUnderThePopupsDim) {
    // Beside the question's board (it spans 250..1030 across), below the counters.
    auto brightest = [](const Bitmap& b, int* white) {
        int most = 0;
        for (int y = 180; y < 630; ++y)
            for (int x = 1040; x < b.width; ++x) {
                const auto p = b.At(x, y);
                most = std::max({most, int{p[0]}, int{p[1]}, int{p[2]}});
                *white += Is(p, 255, 255, 255, 15);
            }
        return most;
    };
    const auto plain = Shot(15), dimmed = Shot(15, "--press-back-at 14.5");
    ASSERT_TRUE(plain.has_value() && dimmed.has_value());
    int white = 0, whiteUnderDim = 0;
    brightest(*plain, &white);
    EXPECT_GT(white, 20);
    // A black dim of alpha 150 leaves at most 105 of 255.
    EXPECT_LE(brightest(*dimmed, &whiteUnderDim), 110);
    EXPECT_EQ(whiteUnderDim, 0);
}

}  // namespace
