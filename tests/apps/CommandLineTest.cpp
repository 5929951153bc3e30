// Both apps' command lines, run as a shell runs them: what each argument list
// exits with, on which stream the answer comes, and what it names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "apps/RunApp.h"
#include "apps/ScratchDirTest.h"
#include "core/BuildConfig.h"
#include "game/GameShell.h"
#include "game/HeadlessSession.h"
#include "persistence/Loader.h"
#include "persistence/SaveRecordFixture.h"
#include "persistence/Saver.h"
#include "platform/Game.h"
#include "platform/sqlite/SqlitePrefStore.h"
#include "platform/Trace.h"
#include "savedata/Base64.h"

#ifndef EW_DESKTOP_BINARY
#define EW_DESKTOP_BINARY ""
#endif

namespace ew {
namespace {

namespace fs = std::filesystem;
using testing_apps::AppLaunch;
using testing_apps::AppRun;
using testing_apps::RunApp;

enum class App { Sim, Desktop };
enum class Stream { Out, Err };

// Desktop rows run only if the build names a desktop binary and that file exists. Where it does
// not, the simulator's rows are still checked.
bool DesktopBuilt() { return !std::string(EW_DESKTOP_BINARY).empty() && fs::exists(EW_DESKTOP_BINARY); }

AppRun RunCli(App app, const std::vector<std::string>& args) {
    // The desktop's SDL and font libraries keep allocations until exit, which
    // an AddressSanitizer build reports as leaks; they are not ours.
    AppLaunch how{{{"ASAN_OPTIONS", "detect_leaks=0"}, {"SDL_VIDEODRIVER", "offscreen"}}, std::nullopt};
    // The offscreen video driver lets the desktop program start on a machine without a display.
    // The simulator runs with a plain AppLaunch, so leak reports stay on for it.
    return RunApp(app == App::Sim ? EW_SIM_BINARY : EW_DESKTOP_BINARY, args, app == App::Desktop ? how : AppLaunch{});
}

// For trace messages only. The quotes make an empty argument visible: {"--prefs", ""} reads
// '--prefs' ''. Quotes inside an argument are not escaped, so the result is not meant for pasting
// into a shell.
std::string Joined(const std::vector<std::string>& args) {
    std::string s;
    for (const auto& a : args) s += (s.empty() ? "" : " ") + ("'" + a + "'");
    return s;
}

// Counts newline characters, so a last line without one is not counted. An expected count of 1
// therefore also asks for the closing newline.
std::size_t LineCount(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

using ScratchDir = testing_apps::ScratchDirTest;

// One run of a program: its arguments, the exit code they must give, and a piece of text that has
// to appear on the given stream. The text is searched for anywhere in the output, so a row can
// quote just the part it cares about.
struct Case {
    App app;
    std::vector<std::string> args;
    int exitCode;
    Stream stream;
    std::string names;  // what the answer has to say
};

void Check(const Case& c) {
    SCOPED_TRACE((c.app == App::Sim ? "emberwing-sim " : "emberwing ") + Joined(c.args));
    const AppRun r = RunCli(c.app, c.args);
    // A program killed by a signal has no exit code worth comparing, so this check comes first and
    // ends the case.
    ASSERT_EQ(r.signal, 0) << r.err;
    EXPECT_EQ(r.exitCode, c.exitCode) << "stdout: " << r.out << "\nstderr: " << r.err;
    const std::string& answer = c.stream == Stream::Out ? r.out : r.err;
    EXPECT_NE(answer.find(c.names), std::string::npos) << "stdout: " << r.out << "\nstderr: " << r.err;
    // Exit code 2 stands for a usage error throughout these tables; a command that was understood
    // but failed, such as one on a missing file, gives 1.
    if (c.exitCode == 2) {
        // A usage error is one line on stderr and nothing else.
        EXPECT_EQ(LineCount(r.err), 1u) << r.err;
        EXPECT_EQ(r.out, "");
    }
    if (c.exitCode == 0 && c.stream == Stream::Out) {
        EXPECT_EQ(r.err, "") << "help and version are on stdout alone";
    }
}

TEST(CommandLine, HelpVersionAndBothFormsOfAValue) {
    // Taken from the build's own switches, so a new version number needs no change in the rows
    // below.
    const std::string version = BuildSwitches::FromBuild().version;
    // The play rows give the same options once with an equals sign and once as separate arguments.
    // Two seconds at 40 frames each make the 80 frames in the summary. Rows ending in a newline
    // also rule out anything after the quoted text on its line, such as a suffix behind the
    // version.
    const std::vector<Case> cases = {
        {App::Sim, {"--help"}, 0, Stream::Out, "Usage: emberwing-sim"},
        {App::Sim, {"-h"}, 0, Stream::Out, "play"},
        {App::Sim, {"play", "--help"}, 0, Stream::Out, "--taps-per-second"},
        {App::Sim, {"save", "--help"}, 0, Stream::Out, "check"},
        {App::Sim, {"save", "show", "--help"}, 0, Stream::Out, "--slot"},
        {App::Sim, {"save", "check", "--help"}, 0, Stream::Out, "--prefs FILE"},
        {App::Sim, {"table", "--help"}, 0, Stream::Out, "waves"},
        {App::Sim, {"table", "units", "--help"}, 0, Stream::Out, "--csv"},
        {App::Sim, {"--version"}, 0, Stream::Out, "emberwing-sim " + version + "\n"},
        {App::Sim, {"play", "--seconds=2", "--seed=7", "--taps-per-second=3"}, 0, Stream::Out, "seed                7"},
        {App::Sim, {"play", "--seconds", "2", "--seed", "7"}, 0, Stream::Out, "play time           2.0 s (80 frames)"},
        {App::Sim, {"table", "waves", "--csv"}, 0, Stream::Out, "wave,monster,quota,coins,normal_hp,boss_hp\n"},
        {App::Desktop, {"--help"}, 0, Stream::Out, "--screenshot FILE"},
        {App::Desktop, {"--version"}, 0, Stream::Out, "emberwing " + version + "\n"},
    };
    for (const Case& c : cases) {
        if (c.app == App::Desktop && !DesktopBuilt()) continue;
        Check(c);
    }
}

TEST(CommandLine, UsageErrorsNameTheOptionAndWhatItAllows) {
    // Builds the shared message for a refused number of seconds. The desktop's --after-seconds=-1
    // row uses it too, so that option has to report itself under the name --seconds.
    auto secs = [&](const std::string& v) { return "--seconds: '" + v + "' is not a number from 0 to 1000000"; };
    // Refused numbers include some that a C number parser would take: 0x10, inf, and 1e17, which
    // is finite but above the limit. The p.db rows expect 2 rather than the 1 of a missing file,
    // so options are judged before a file is opened. Limits can be strict: --press-back-at 3 with
    // --seconds 3 is an error, because the press must come earlier. Texts that break off, such as
    // "allowed: 1-", leave the rest of the range to the skin table.
    const std::vector<Case> cases = {
        // Numbers are finite and bounded, so every run ends.
        {App::Sim, {"play", "--seconds", "nan"}, 2, Stream::Err, secs("nan")},
        {App::Sim, {"play", "--seconds", "inf"}, 2, Stream::Err, secs("inf")},
        {App::Sim, {"play", "--seconds", "1e300"}, 2, Stream::Err, secs("1e300")},
        {App::Sim, {"play", "--seconds", "1e17"}, 2, Stream::Err, secs("1e17")},
        {App::Sim, {"play", "--seconds=-1"}, 2, Stream::Err, secs("-1")},
        {App::Sim, {"play", "--seconds", "0x10"}, 2, Stream::Err, secs("0x10")},
        {App::Sim, {"play", "--seconds", "5", "--taps-per-second", "inf"}, 2, Stream::Err,
         "--taps-per-second: 'inf' is not a number from 0 to 40"},
        {App::Sim, {"play", "--seconds", "5", "--taps-per-second", "1e9"}, 2, Stream::Err,
         "--taps-per-second: '1e9' is not a number from 0 to 40"},
        {App::Sim, {"play", "--seconds", "5", "--taps-per-second", "nan"}, 2, Stream::Err,
         "--taps-per-second: 'nan' is not a number from 0 to 40"},
        {App::Sim, {"play", "--seconds", "5", "--reader-seconds", "-1"}, 2, Stream::Err,
         "--reader-seconds: '-1' is not a number from 0 to 60"},
        {App::Sim, {"play", "--seconds", "5", "--seed", "-4"}, 2, Stream::Err,
         "--seed: '-4' is not a whole number from 0 to 18446744073709551615"},
        {App::Sim, {"play", "--seconds", "5", "--seed", "1.5"}, 2, Stream::Err, "--seed: '1.5' is not a whole number"},
        // Table values are refused, never clamped.
        {App::Sim, {"play", "--seconds", "5", "--skin", "9999"}, 2, Stream::Err,
         "--skin: 9999 is not a dragon skin; allowed: 1-"},
        {App::Sim, {"play", "--seconds", "5", "--levels", "GrowBody=-5"}, 2, Stream::Err,
         "--levels: GrowBody: '-5' is not a whole number from 1 to 5000"},
        {App::Sim, {"play", "--seconds", "5", "--levels", "GrowBody=99999999"}, 2, Stream::Err,
         "--levels: GrowBody: '99999999' is not a whole number from 1 to 5000"},
        {App::Sim, {"play", "--seconds", "5", "--levels", "GrowBody=40,AttackSpd=0"}, 2, Stream::Err,
         "--levels: AttackSpd: '0' is not a whole number from 1 to"},
        {App::Sim, {"play", "--seconds", "5", "--levels", "Wings=3"}, 2, Stream::Err,
         "--levels: 'Wings' is not a skill; skills: GrowBody, "},
        {App::Sim, {"play", "--seconds", "5", "--levels", "GrowBody"}, 2, Stream::Err,
         "--levels: 'GrowBody' is not a Skill=Level pair"},
        {App::Sim, {"play", "--seconds", "5", "--prefs", ""}, 2, Stream::Err, "--prefs: needs a file name, not ''"},
        {App::Sim, {"play", "--seconds", "5", "--frob"}, 2, Stream::Err, "play: --frob does not apply here; options: "},
        {App::Sim, {"play"}, 2, Stream::Err, "play: --seconds is required"},
        {App::Sim, {"play", "--seconds", "5", "extra"}, 2, Stream::Err, "unexpected argument 'extra'"},
        // Commands: unknown, missing, and options that belong to another one.
        {App::Sim, {}, 2, Stream::Err, "a command is needed: play, save, table"},
        {App::Sim, {"frob"}, 2, Stream::Err, "unknown command 'frob'; commands: play, save, table"},
        {App::Sim, {"table", "foo"}, 2, Stream::Err, "table: unknown command 'foo'; commands: skills, units, waves"},
        {App::Sim, {"table"}, 2, Stream::Err, "table: a command is needed: skills, units, waves"},
        {App::Sim, {"save", "show", "--prefs", "p.db", "--slot", "foo"}, 2, Stream::Err,
         "--slot: 'foo' is not a slot; slots: main, backup"},
        {App::Sim, {"save", "check", "--prefs", "p.db", "--slot", "main"}, 2, Stream::Err,
         "save check: --slot does not apply here; options: --help, --prefs"},
        {App::Sim, {"save", "check"}, 2, Stream::Err, "save check: --prefs is required"},
        {App::Sim, {"save", "show", "--prefs="}, 2, Stream::Err, "--prefs"},
        {App::Sim, {"table", "skills", "--json"}, 2, Stream::Err, "--json does not apply here"},
        // The desktop takes the same names for the same things, with the same checks.
        {App::Desktop, {"--screenshot", "x.png", "--seconds", "nan"}, 2, Stream::Err, secs("nan")},
        {App::Desktop, {"--screenshot", "x.png", "--after-seconds=-1"}, 2, Stream::Err, secs("-1")},
        {App::Desktop, {"--taps-per-second", "inf"}, 2, Stream::Err, "--taps-per-second: 'inf' is not a number from 0 to 40"},
        {App::Desktop, {"--seed", "-4"}, 2, Stream::Err, "--seed: '-4' is not a whole number"},
        {App::Desktop, {"--prefs", ""}, 2, Stream::Err, "--prefs: needs a file name, not ''"},
        {App::Desktop, {"--skin", "9999"}, 2, Stream::Err, "--skin: 9999 is not a dragon skin; allowed: 1-"},
        {App::Desktop, {"--skin", "65", "--screenshot", "x.png"}, 2, Stream::Err, "--skin: 65 (Slime) is not a dragon skin"},
        {App::Desktop, {"--skin", "0"}, 2, Stream::Err, "--skin: 0 (Unknown) is not a dragon skin"},
        {App::Desktop, {"--skin", "-3"}, 2, Stream::Err, "--skin: -3 is not a dragon skin"},
        {App::Desktop, {"--skin", "red"}, 2, Stream::Err, "--skin: 'red' is not a dragon skin: 1-"},
        {App::Desktop, {"--skin", "99999999999"}, 2, Stream::Err, "--skin: '99999999999' is not a dragon skin"},
        {App::Desktop, {"--screenshot", "x.jpg"}, 2, Stream::Err, "--screenshot: 'x.jpg' is not a picture file name: it must end in .png"},
        {App::Desktop, {"--screenshot"}, 2, Stream::Err, "--screenshot"},
        {App::Desktop, {"--screenshot", "x.png", "--tap-at", "1:2000,3"}, 2, Stream::Err,
         "--tap-at: '1:2000,3' is not SECONDS:X,Y with X from 0 to 1280 and Y from 0 to 720"},
        {App::Desktop, {"--tap-at", "1:20,30"}, 2, Stream::Err, "--tap-at only goes with --screenshot FILE"},
        {App::Desktop, {"--screenshot", "x.png", "--wallpaper", "Moon"}, 2, Stream::Err,
         "--wallpaper: 'Moon' is not a wallpaper; one of Black, House, School, Mountain"},
        {App::Desktop, {"--screenshot", "x.png", "--filter", "Dark", "--filter", "NoFilter"}, 2, Stream::Err,
         "--filter: 'NoFilter' is not a filter; one of Dark, Berserker"},
        {App::Desktop, {"--wallpaper", "Forest"}, 2, Stream::Err, "--wallpaper and --filter only go with --screenshot FILE"},
        {App::Desktop, {"--contact-sheet", "x.bmp"}, 2, Stream::Err, "--contact-sheet: 'x.bmp' must end in .png"},
        {App::Desktop, {"--episode-text", "Prolog:0"}, 2, Stream::Err, "--episode-text: 'Prolog:0' is not TYPE:SUB"},
        {App::Desktop, {"--episode-text", "Dungeon"}, 2, Stream::Err, "--episode-text: 'Dungeon' is not TYPE:SUB"},
        {App::Desktop, {"--episode-text", "Dungeon:x"}, 2, Stream::Err, "--episode-text: 'Dungeon:x' is not TYPE:SUB"},
        {App::Desktop, {"--screenshot", "x.png", "--seconds", "3", "--press-back-at", "3"}, 2, Stream::Err,
         "--press-back-at (3) must come before --seconds (3)"},
        {App::Desktop, {"--frob"}, 2, Stream::Err, "--frob does not apply here; options: "},
        {App::Desktop, {"play"}, 2, Stream::Err, "unexpected argument 'play'"},
    };
    for (const Case& c : cases) {
        if (c.app == App::Desktop && !DesktopBuilt()) continue;
        Check(c);
    }
}

using CommandLineFiles = ScratchDir;

// Support tools only look: a missing file is an error, and none is created.
TEST_F(CommandLineFiles, ReadOnlyCommandsOnAMissingFileFailAndCreateNothing) {
    // One path lacks only the file, the other lacks its directory too, so creating either of them
    // would be noticed.
    for (const fs::path& file : {_dir / "prefs.db", _dir / "no-such-dir" / "prefs.db"})
        for (const std::vector<std::string>& command :
             {std::vector<std::string>{"save", "check"}, std::vector<std::string>{"save", "show", "--slot", "backup"}}) {
            std::vector<std::string> args = command;
            args.insert(args.end(), {"--prefs", file.string()});
            SCOPED_TRACE(Joined(args));
            const AppRun r = RunCli(App::Sim, args);
            // The arguments are in order here and the file is the trouble, hence 1 and not 2. The
            // message has to name the path, since the user may have mistyped it.
            EXPECT_EQ(r.exitCode, 1) << r.err;
            EXPECT_NE(r.err.find(file.string()), std::string::npos) << r.err;
            EXPECT_EQ(r.out, "");
            // The scratch directory must still be empty after each command. front() is evaluated
            // only when the expectation fails, which means there is an entry to name.
            EXPECT_TRUE(Entries().empty()) << Entries().front();
        }
}

TEST(CommandLine, JsonSummaryIsAloneOnStdout) {
    const AppRun r = RunCli(App::Sim, {"play", "--seconds", "60", "--json", "--autoplay"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    nlohmann::json summary;
    // The parser takes the whole of stdout and throws on any text before or after the object, so a
    // stray line there fails the test.
    ASSERT_NO_THROW(summary = nlohmann::json::parse(r.out)) << r.out;
    // 60 seconds at 40 frames each make 2400. No --seed was given, so the next line also fixes the
    // default seed at 1.
    EXPECT_EQ(summary.at("frames"), 2400);
    EXPECT_EQ(summary.at("seed"), 1);
    EXPECT_GT(summary.at("taps").get<int>(), 0) << "--autoplay taps";
    EXPECT_EQ(summary.at("save_failures"), 0);
    EXPECT_EQ(summary.at("last_save_failed"), false);
    EXPECT_NE(r.err.find("Emberwing headless run"), std::string::npos) << "the text summary moves to stderr";
}

// Items are used only when asked for, and the summary says which and how often.
TEST(CommandLine, UseItemsPlaysThePotionsAndTheSummaryCountsThem) {
    // The two runs differ only in the switch, so a difference in the items used can come from
    // nothing else.
    for (bool useItems : {false, true}) {
        SCOPED_TRACE(useItems ? "--use-items" : "without");
        std::vector<std::string> args = {"play", "--seconds", "900", "--json", "--autoplay"};
        if (useItems) args.push_back("--use-items");
        const AppRun r = RunCli(App::Sim, args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        nlohmann::json summary;
        ASSERT_NO_THROW(summary = nlohmann::json::parse(r.out)) << r.out;
        ASSERT_TRUE(summary.at("items_used").is_object());
        // Sums the counts over the item names, so the check does not depend on which potions the
        // run happened to use.
        std::int64_t used = 0;
        for (const auto& [name, n] : summary.at("items_used").items()) used += n.get<std::int64_t>();
        // Compares two truth values and so covers both directions: some use with the switch, and
        // none at all without it.
        EXPECT_EQ(used > 0, useItems) << summary.at("items_used");
        EXPECT_TRUE(summary.at("items_bought").is_number_integer());
        EXPECT_TRUE(summary.at("berserker_entries").is_number_integer());
        EXPECT_TRUE(summary.at("hero_times").is_number_integer());
        // A quarter of an hour is enough to evolve past the baby dragon.
        EXPECT_NE(summary.at("current_skin"), "Dra_Basic_Baby");
        EXPECT_GE(summary.at("evolutions").get<int>(), 1);
        // The opening's six pages and the two the tutorial brings on the way to level two.
        EXPECT_EQ(summary.at("episodes_shown").at("Prologue"), 8);
    }
}

// Dungeons are entered only when asked for; the summary says where the player is and what it cleared.
TEST(CommandLine, EnterDungeonsGoesIntoTheStoryDungeonsAndTheSummaryTellsOfThem) {
    for (bool enter : {false, true}) {
        SCOPED_TRACE(enter ? "--enter-dungeons" : "without");
        // Both runs start with GrowBody at 160 and differ only in --enter-dungeons. The run
        // without the switch shows that this level alone does not send the player into a dungeon.
        std::vector<std::string> args = {"play", "--seconds", "900", "--json", "--autoplay", "--levels", "GrowBody=160"};
        if (enter) args.push_back("--enter-dungeons");
        const AppRun r = RunCli(App::Sim, args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        nlohmann::json summary;
        ASSERT_NO_THROW(summary = nlohmann::json::parse(r.out)) << r.out;
        // The summary gives the player's whereabouts under two keys, which must agree in both
        // runs, inside a dungeon or out in the field.
        EXPECT_EQ(summary.at("place"), summary.at("dungeon"));
        EXPECT_EQ(summary.at("dungeons_entered").get<int>() > 0, enter);
        // Exactly as with the entries above, dungeons are cleared in the run with the switch and
        // in no other.
        EXPECT_EQ(summary.at("dungeons_cleared").size() > 0, enter) << summary.at("dungeons_cleared");
        if (enter) {
            // The list is in order, so index 0 is the first dungeon the run cleared. It is read
            // only in the run that enters dungeons, as the other one has no first element.
            EXPECT_EQ(summary.at("dungeons_cleared").at(0), "Dungeon_Ancient");
        }
        EXPECT_TRUE(summary.at("dungeon_retries").is_number_integer());
    }
}

// `save check` answers with the loader's own verdict on each slot's text.
TEST_F(CommandLineFiles, SaveCheckAgreesWithTheLoader) {
    // Drops log lines from this process until ResetLogSink at the end. The simulator runs as a
    // process of its own and is not affected.
    SetLogSink([](LogLevel, std::string_view, std::string_view) {});
    // Declared outside the block so that the saved text outlives the session that wrote it. The
    // session is gone before the Game below is set up.
    std::string played;
    {
        // Saves start once the dragon has grown to level two.
        HeadlessSession::Options o;
        o.player.tapsPerSecond = 5;
        o.player.autoUpgrade = true;
        HeadlessSession session(std::move(o));
        session.Play(180);  // the prologue is read and the tutorial opens the upgrades first
        session.PauseApp();  // leaving the app saves the main slot
        played = session.game().prefs().GetString(Saver::MAIN_SAVE_KEY_HR, "");
    }
    // An empty text here would mean that the dragon never reached the level at which saving
    // starts, and the rows that expect a readable slot would be pointless.
    ASSERT_FALSE(played.empty());
    std::string badCoins(testing_save::kSmallPlayerText);
    // The 14 characters are exactly "numCoin":1500 with its quotes: 9 for the quoted name, 1 for
    // the colon and 4 for the digits. If the fixture's coin count changes, find returns npos and
    // replace throws.
    badCoins.replace(badCoins.find("\"numCoin\":1500"), 14, "\"numCoin\":-5");

    Game game;
    // The loader is also called directly in this process further down, next to a Game installed
    // with the build's own switches.
    ASSERT_TRUE(InstallEmberwing(game, BuildSwitches::FromBuild()));
    using Kind = Loader::SlotVerdict::Kind;
    // A text without a value means that the slot's key is never written, while an empty string is
    // written as such; both have to come out as Empty. A kind without a value leaves the verdict
    // open, and then only the agreement between loader and command is checked.
    struct Slots {
        std::optional<std::string> main, backup;
        std::optional<Kind> mainKind, backupKind;  // where the verdict is beyond doubt
    };
    // The rows cover a played save, a text that is not Base64, JSON that breaks off after a colon,
    // and a record with negative coins. The first and last rows swap the slots, so a readable text
    // is met in both places.
    const std::vector<Slots> cases = {
        {played, std::nullopt, Kind::Readable, Kind::Empty},
        {Base64Encode(testing_save::kSmallPlayerText), std::string("@@ not base64 @@"), std::nullopt, Kind::Refused},
        {Base64Encode(R"({"versionNumber":"1.0.0","numCoin":)"), Base64Encode(badCoins), Kind::Refused, Kind::Refused},
        {std::string(""), played, Kind::Empty, Kind::Readable},
    };
    int n = 0;
    for (const Slots& c : cases) {
        SCOPED_TRACE(fmt::format("case {}", n));
        // A database of its own for each case keeps one row's slots out of the next. The trace
        // above uses n before it is raised here, so the case and its file carry the same number.
        const fs::path file = _dir / fmt::format("prefs-{}.db", n++);
        {
            // The store lives only in this block, so it is closed before the simulator opens the
            // same file.
            auto store = OpenSqlitePrefStore(file.string());
            ASSERT_NE(store, nullptr);
            if (c.main) store->SetString(Saver::MAIN_SAVE_KEY_HR, *c.main);
            if (c.backup) store->SetString(Saver::BACKUP_SAVE_KEY_HR, *c.backup);
            ASSERT_TRUE(store->Save());
        }
        const AppRun r = RunCli(App::Sim, {"save", "check", "--prefs", file.string()});
        ASSERT_EQ(r.signal, 0);
        bool anyRefused = false;
        for (const auto& [name, text, kind] : {std::tuple{"main", c.main, c.mainKind}, std::tuple{"backup", c.backup, c.backupKind}}) {
            // The same text goes straight to the loader, and the line expected from the command is
            // built from this verdict. The test thus follows the loader when its wording or its
            // rules change.
            const auto v = Loader::CheckSlotText(text);
            if (kind) {
                EXPECT_EQ(v.kind, *kind) << name;
            }
            // One refused slot is enough for exit code 1. Adjusted slots still load and do not
            // count.
            anyRefused = anyRefused || v.kind == Kind::Refused;
            const std::string facts =
                fmt::format("version {}, GrowBody level {}, wave {}", v.version, v.growBodyLevel, v.wave);
            // The name is padded to 8 columns and followed by a space, so the verdict starts in
            // the same column for each slot: "main" gets five spaces after it, "backup" three.
            std::string line = fmt::format("{:<8} ", name);
            switch (v.kind) {
                case Kind::Empty: line += "empty"; break;
                case Kind::Readable: line += "readable: " + facts; break;
                // Several adjustments are joined by "; " on the one line, with the facts in
                // brackets behind them.
                case Kind::Adjusted: line += "adjusted: " + fmt::format("{}", fmt::join(v.adjustments, "; ")) + " (" + facts + ")"; break;
                case Kind::Refused: line += "refused: " + v.reason; break;
            }
            // The added newline makes the match run to the end of the line, so extra words after
            // the verdict would not pass.
            EXPECT_NE(r.out.find(line + "\n"), std::string::npos) << "expected: " << line << "\ngot:\n" << r.out;
        }
        // No case writes the arena slot, so it must be listed as empty each time, in the same
        // padded form.
        EXPECT_NE(r.out.find("arena    empty\n"), std::string::npos) << r.out;
        // Traced through the cases: the first and last have one readable and one empty slot and
        // exit with 0; the second has a refused backup and the third two refused slots, so both
        // exit with 1.
        EXPECT_EQ(r.exitCode, anyRefused ? 1 : 0) << r.out;
    }
    ResetLogSink();
}

}  // namespace
}  // namespace ew
