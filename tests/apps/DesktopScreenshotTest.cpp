#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef EW_DESKTOP_BINARY
#define EW_DESKTOP_BINARY ""
#endif

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int exitCode = -1;
    std::string output;  // standard output and error together
};

RunResult RunDesktop(const std::string& args) {
    RunResult r;
    // SDL's drivers and the font libraries keep allocations until exit, which an
    // AddressSanitizer build of the app reports as leaks; our own code's leaks
    // are caught by the in-process tests.
    std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 '") + EW_DESKTOP_BINARY + "' " + args + " 2>&1";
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

class DesktopApp : public testing::Test {
protected:
    void SetUp() override {
        if (std::string(EW_DESKTOP_BINARY).empty() || !fs::exists(EW_DESKTOP_BINARY))
            GTEST_SKIP() << "the desktop app is not built here";
        _dir = fs::temp_directory_path() / ("ew-desktop-" + std::to_string(getpid()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(_dir);
    }
    void TearDown() override {
        std::error_code ec;
        if (!_dir.empty()) fs::remove_all(_dir, ec);
    }
    fs::path _dir;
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

// Refused before SDL starts, so these hold on a machine without a display too.
TEST_F(DesktopApp, BadCommandLineIsRefusedWithUsage) {
    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {"--after-seconds -1 --screenshot x.png", "--after-seconds takes a non-negative number"},
        {"--screenshot x.png --after-seconds nan", "--after-seconds takes a non-negative number"},
        {"--after-seconds 3", "only goes with --screenshot"},
        {"--screenshot x.png --after-seconds 3 --press-back-at 3", "must come before --after-seconds"},
        {"--seed -4", "--seed takes a non-negative integer"},
        {"--screenshot", "--screenshot needs a value"},
        {"--frobnicate", "unknown option '--frobnicate'"},
        {"--skin", "--skin needs a value"},
        {"--skin red --screenshot x.png", "--skin takes a CharSkinName number, not 'red'"},
        {"--skin 9.5", "--skin takes a CharSkinName number, not '9.5'"},
        {"--skin 99999999999", "--skin takes a CharSkinName number"},
        // Numbers that name no dragon: a monster, and nothing at all.
        {"--skin 65 --screenshot x.png", "--skin 65 (Slime) is not a dragon skin"},
        {"--skin 0", "--skin 0 (Unknown) is not a dragon skin"},
        {"--skin -3", "--skin -3 is not a dragon skin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        auto r = RunDesktop(std::string(c.args));
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("usage: emberwing"), std::string::npos) << r.output;
    }
    auto help = RunDesktop("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--screenshot FILE"), std::string::npos);
    EXPECT_NE(help.output.find("--skin CODE"), std::string::npos);
}

// The picture is the game's own state, so one run is the same picture every
// time, and a --skin that reached the playground shows another dragon.
TEST_F(DesktopApp, SkinChangesTheDragonInTheScreenshot) {
    auto shoot = [&](const std::string& name, const std::string& extra) {
        fs::path png = _dir / name;
        auto r = RunDesktop("--screenshot '" + png.string() + "' --after-seconds 3 --autoplay " + extra);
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

}  // namespace
