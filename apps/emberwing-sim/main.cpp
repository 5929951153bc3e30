// Headless host: plays the real game without a window, as fast as the CPU
// allows, for balance runs and support work.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "CommandLine.h"
#include "CommonOptions.h"
#include "HostProcess.h"
#include "NumberArg.h"
#include "ProgressionPlot.h"
#include "ads/AdsConfig.h"
#include "core/DesignerOverrides.h"
#include "data/SkillDB.h"
#include "data/SkillTableView.h"
#include "data/UnitDB.h"
#include "data/UnitTableView.h"
#include "data/WaveDB.h"
#include "data/WaveTableView.h"
#include "game/BalanceSweep.h"
#include "game/GameShell.h"
#include "game/HeadlessSession.h"
#include "online/CouponPopup.h"
#include "online/RemoteSetting.h"
#include "persistence/Loader.h"
#include "persistence/Saver.h"
#include "platform/CsvWriter.h"
#include "platform/Game.h"
#include "platform/MemoryPrefStore.h"
#include "platform/PrefStore.h"
#include "platform/sqlite/SqlitePrefStore.h"
#include "platform/Trace.h"
#include "OnlineSetup.h"
#include "savedata/Base64.h"
#include "savedata/PvpRecordCodec.h"

namespace {

constexpr const char* kProgram = "emberwing-sim";

struct PlayArgs {
    double seconds = 0;
    // Kept optional so that Play can tell it was not given; it then uses 1.
    std::optional<std::uint64_t> seed;
    ew::AutoPlayer::Options player;
    ew::DesignerOverrides overrides;
    std::optional<ew::CharSkinName> skin;
    std::string prefs;
    bool json = false, verbose = false;
    ew::BuildSwitches switches = ew::BuildSwitches::FromBuild();
    ew::OnlineOptions online;
    std::string coupon;
    // Set together or not at all: --ad-fill stores both shares or refuses the text.
    std::optional<double> fillA, fillB;
};

struct SweepArgs {
    std::vector<std::uint64_t> seeds;
    double seconds = 0;
    // 0 stands for one game per core; --jobs itself takes 1 to 1024.
    int jobs = 0;
    ew::AutoPlayer::Options player;
    ew::DesignerOverrides overrides;
    std::optional<ew::CharSkinName> skin;
    std::string csv;
    ew::BuildSwitches switches = ew::BuildSwitches::FromBuild();
};

struct PlotArgs {
    std::string csv, png;
};

struct SaveArgs {
    std::string prefs;
    // The parser lets only "main" and "backup" in here, which SaveShow relies on.
    std::string slot = "main";
};

// Waits for the playground and the setting fetch (within the run's play
// time), then types `code` into the coupon dialog as a player would; returns
// the play time that took.
double TypeCoupon(ew::HeadlessSession& session, const std::string& code, double seconds) {
    int frames = 0;
    // The singletons are asked for afresh on each call, because they can be missing until the game
    // has created them.
    const auto ready = [&] {
        auto* rs = ew::RemoteSetting::Instance();
        return ew::CouponPopup::Instance() && session.game().ActiveSceneName() == "Playground" && rs &&
               !rs->IsWaitingForSetting();
    };
    // At 40 frames per second of play, 10 seconds allow at most 400 frames. Waiting stops once the
    // requested play time is used up.
    for (; frames < seconds * 40 && !ready(); ++frames) session.StepFrame();
    auto* popup = ew::CouponPopup::Instance();
    // The loop also ends when the time is used up, so readiness is tested again before anything is
    // pressed.
    if (!ready() || !popup) {
        std::fprintf(stderr, "%s: the coupon dialog never came up; no coupon typed\n", kProgram);
        return frames / 40.0;
    }
    // No frame is stepped between these three calls, so typing costs no play time; whatever the
    // press starts runs on in the caller's session.Play.
    popup->ActivateOneBtnBoard();
    popup->InputField()->SetText(code);
    popup->OnPressed_BtnOK();
    return frames / 40.0;
}

int Play(PlayArgs a) {
    ew::HostProcess::ShowLog(a.verbose);
    ew::HeadlessSession::Options options;
    options.seed = a.seed.value_or(1);
    options.switches = a.switches;
    options.player = a.player;
    options.overrides = a.overrides;
    options.overrides.startSkin = a.skin;
    if (!a.prefs.empty()) {
        std::string why;
        // Unlike OpenToRead this does not ask for read-only access, since the run resumes from
        // this file and also saves to it.
        options.prefs = ew::OpenSqlitePrefStore(a.prefs, &why);
        if (!options.prefs) {
            std::fprintf(stderr, "%s: cannot open preference file %s: %s\n", kProgram, a.prefs.c_str(), why.c_str());
            return 1;
        }
    }
    // Captures copies, not `a` itself, because the hook is handed on to the session with the
    // options. Trouble with the ad settings is only reported; the run goes on with the built-in
    // ones.
    options.installOnline = [online = a.online, fillA = a.fillA, fillB = a.fillB](ew::Game& game) {
        ew::OnlineSetup::Install(game, ew::OnlineSetup::ResolveServer(game, online), online);
        std::string adsError;
        ew::AdsConfig::Shipped(&adsError).InstallSimulatedNetworks(game, nullptr, fillA, fillB);
        if (!adsError.empty()) std::fprintf(stderr, "%s: the ad networks keep their built-in settings: %s\n", kProgram, adsError.c_str());
    };
    ew::HeadlessSession session(std::move(options));
    if (!session.StartError().empty()) {
        std::fprintf(stderr, "%s: the game cannot start: %s\n", kProgram, session.StartError().c_str());
        return 1;
    }
    double played = 0;
    // Waiting for the dialog counts as play: if it took 200 frames, 5 s are gone and a run of 600
    // s plays the other 595, so --coupon does not lengthen the run.
    if (!a.coupon.empty()) played = TypeCoupon(session, a.coupon, a.seconds);
    session.Play(a.seconds - played);
    // Leaving the app is what saves, so it has to come before Summarize for the summary to show
    // whether that save failed.
    if (!a.prefs.empty()) session.PauseApp();
    const auto summary = session.Summarize();
    // Machine output alone on stdout: the human summary moves aside for it.
    std::fputs(summary.ToText().c_str(), a.json ? stderr : stdout);
    if (a.json) std::printf("%s\n", summary.ToJson().c_str());
    // Judges the last save apart from the count: when earlier saves failed but the last one was
    // written, the file is current, so that case is only reported below and still returns 0.
    if (summary.lastSaveFailed) {
        std::fprintf(stderr,
                     "%s: the last save could not be written to %s (%d failed in this run); the file keeps the "
                     "save before it\n",
                     kProgram, a.prefs.c_str(), summary.saveFailures);
        return 1;
    }
    if (summary.saveFailures > 0)
        std::fprintf(stderr, "%s: %d of this run's saves could not be written to %s; the last one was written\n",
                     kProgram, summary.saveFailures, a.prefs.c_str());
    return 0;
}

// `what` is the name of a `table` subcommand, so whatever is neither skills nor waves is units.
// That table is loaded from the assets and can be bad, while the other two are built by their
// constructors without an error to check.
int Table(std::string_view what, bool csv) {
    if (what == "skills") {
        ew::SkillDB db;
        std::fputs(ew::FormatSkillTable(db, csv).c_str(), stdout);
        return 0;
    }
    if (what == "waves") {
        ew::WaveDB db;
        std::fputs(ew::FormatWaveTable(db, csv).c_str(), stdout);
        return 0;
    }
    std::string error;
    auto db = ew::UnitDB::LoadFromAssets(&error);
    if (!db) {
        std::fprintf(stderr, "%s: the unit table is bad: %s\n", kProgram, error.c_str());
        return 1;
    }
    std::fputs(ew::FormatUnitTable(*db, csv).c_str(), stdout);
    return 0;
}

// Support tools only look: the file is opened read-only, so a missing one is
// an error and nothing is created or written.
std::unique_ptr<ew::PrefStore> OpenToRead(const std::string& path) {
    // The reader's own log lines would bury the answer.
    ew::SetLogSink([](ew::LogLevel, std::string_view, std::string_view) {});
    std::string why;
    auto prefs = ew::OpenSqlitePrefStore(path, &why, ew::PrefAccess::ReadOnly);
    // The reason names the file.
    if (!prefs) std::fprintf(stderr, "%s: %s\n", kProgram, why.c_str());
    return prefs;
}

int SaveShow(const SaveArgs& a) {
    auto prefs = OpenToRead(a.prefs);
    if (!prefs) return 1;
    const char* key = a.slot == "main" ? ew::Saver::MAIN_SAVE_KEY_HR : ew::Saver::BACKUP_SAVE_KEY_HR;
    auto raw = prefs->GetString(key);
    // A slot that was never written and one holding an empty string are reported alike.
    if (!raw || raw->empty()) {
        std::fprintf(stderr, "%s: the %s slot is empty\n", kProgram, a.slot.c_str());
        return 1;
    }
    // An empty result is the sign of failure here; `raw` is known to be non-empty, so it cannot
    // come from an empty slot.
    const std::string text = ew::Base64Decode(*raw);
    if (text.empty()) {
        std::fprintf(stderr, "%s: the %s slot does not hold base64 text\n", kProgram, a.slot.c_str());
        return 1;
    }
    std::printf("%s\n", text.c_str());
    return 0;
}

std::string VerdictLine(const ew::Loader::SlotVerdict& v) {
    using Kind = ew::Loader::SlotVerdict::Kind;
    // Used for readable and adjusted saves; a refused one shows its reason instead.
    const std::string facts = fmt::format("version {}, GrowBody level {}, wave {}", v.version, v.growBodyLevel, v.wave);
    switch (v.kind) {
        case Kind::Empty: return "empty";
        case Kind::Readable: return "readable: " + facts;
        case Kind::Adjusted: {
            std::string list;
            for (const auto& adj : v.adjustments) list += (list.empty() ? "" : "; ") + adj;
            return fmt::format("adjusted: {} ({})", list, facts);
        }
        case Kind::Refused: break;
    }
    return "refused: " + v.reason;
}

// What the next start would do with each slot, judged by the loader's own
// rules; those need the game's tables and owners, so a game is set up (on a
// store in memory, never stepped) before the slots are read.
int SaveCheck(const SaveArgs& a) {
    auto prefs = OpenToRead(a.prefs);
    if (!prefs) return 1;
    // CheckSlotText gets no game as an argument; it works with what the install below sets up, so
    // `game` has to live until the slots are judged.
    ew::Game game;
    game.SetPrefStore(ew::MakeMemoryPrefStore());
    std::string error;
    if (!ew::InstallEmberwing(game, ew::BuildSwitches::FromBuild(), &error)) {
        std::fprintf(stderr, "%s: the game cannot start: %s\n", kProgram, error.c_str());
        return 1;
    }
    // Turns false for a refused slot or an unreadable arena list. Empty and adjusted slots count
    // as usable, so they leave the exit code at 0.
    bool allUsable = true;
    for (auto [name, key] : {std::pair{"main", ew::Saver::MAIN_SAVE_KEY_HR}, std::pair{"backup", ew::Saver::BACKUP_SAVE_KEY_HR}}) {
        const auto verdict = ew::Loader::CheckSlotText(prefs->GetString(key));
        allUsable = allUsable && verdict.kind != ew::Loader::SlotVerdict::Kind::Refused;
        std::printf("%-8s %s\n", name, VerdictLine(verdict).c_str());
    }
    // The arena record is not a save slot and gets no verdict from the loader, so it is judged by
    // whether it decodes.
    auto raw = prefs->GetString(ew::Saver::PVP_RECORD_KEY);
    if (!raw || raw->empty()) {
        std::printf("%-8s empty\n", "arena");
    } else if (auto list = ew::PvpRecordCodec::Decode(ew::Base64Decode(*raw))) {
        std::printf("%-8s readable: %zu battle records\n", "arena", list->size());
    } else {
        std::printf("%-8s unreadable: malformed record list\n", "arena");
        allUsable = false;
    }
    return allUsable ? 0 : 1;
}

// "1-64", "3", "1,5,9-12": the seeds of a sweep, in order, each once.
std::string SeedsRefusal(const std::string& text, std::vector<std::uint64_t>* seeds) {
    // Returns the reason for refusing, or an empty string when the text is good. `seeds` is
    // written only after the whole text has passed, so a refused list leaves it as it was.
    std::vector<std::uint64_t> out;
    std::stringstream parts(text);
    std::string part;
    const auto bad = fmt::format("'{}' is not a list of seeds such as 1-64 or 1,5,9-12", text);
    while (std::getline(parts, part, ',')) {
        const auto dash = part.find('-');
        // Without a dash, substr(0, npos) is the whole part and hi equals lo, so "3" is the range
        // 3 to 3.
        const auto lo = ew::NumberArg::Unsigned(part.substr(0, dash));
        const auto hi = dash == std::string::npos ? lo : ew::NumberArg::Unsigned(part.substr(dash + 1));
        // The order is checked before the subtraction, which would wrap for unsigned numbers.
        // 1-100000 has a difference of 99,999 and passes; 0-100000 is refused.
        if (!lo || !hi || *hi < *lo || *hi - *lo >= 100'000) return bad;
        // Stops by comparing after the seed is used: with `seed <= *hi` a range ending at the
        // largest 64-bit number would never end.
        for (std::uint64_t seed = *lo;; ++seed) {
            // Repeats are dropped where they come up and the order stays: "3,1-4" gives 3, 1, 2,
            // 4.
            if (std::find(out.begin(), out.end(), seed) == out.end()) out.push_back(seed);
            if (seed == *hi) break;
        }
    }
    // The limit is checked again for the total, as several ranges can each be short enough. An
    // empty text ends here too, having no parts.
    if (out.empty() || out.size() > 100'000) return bad;
    if (seeds) *seeds = std::move(out);
    return {};
}

int Sweep(SweepArgs a) {
    ew::HostProcess::ShowLog(false);
    ew::BalanceSweep::Options o;
    o.seeds = a.seeds;
    o.seconds = a.seconds;
    o.jobs = a.jobs;
    o.player = a.player;
    o.overrides = a.overrides;
    o.overrides.startSkin = a.skin;
    o.switches = a.switches;
    const bool terminal = ::isatty(STDERR_FILENO);
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    const auto rows = ew::BalanceSweep::Run(
        o,
        [&](int done, int total) {
            // The line rewrites itself with a carriage return, which only works on a terminal; in
            // a log file the updates would pile up.
            if (!terminal) return;
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::fprintf(stderr, "\r%s sweep: %d of %d runs done, %.0f s", kProgram, done, total, wall);
            if (done == total) std::fputc('\n', stderr);
        },
        &error);
    // The message decides, not the number of rows. The CSV file has not been opened yet, so an
    // earlier one survives a failed start.
    if (!error.empty()) {
        std::fprintf(stderr, "%s: the game cannot start: %s\n", kProgram, error.c_str());
        return 1;
    }
    ew::CsvWriter csv;
    csv.Row(ew::BalanceSweep::Columns());
    // Fields has to keep the order of Columns; the `plot` command later finds seed, hour, wave and
    // growbody_level by their header names.
    for (const auto& row : rows) csv.Row(ew::BalanceSweep::Fields(row));
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Goes to standard error, so that standard output can hold the CSV alone. Without --jobs it
    // shows the core count in place of the 0.
    std::fprintf(stderr, "%s sweep: %zu runs of %g s on %d threads in %.1f s\n", kProgram, a.seeds.size(), a.seconds,
                 a.jobs > 0 ? a.jobs : static_cast<int>(std::thread::hardware_concurrency()), wall);
    if (a.csv.empty()) {
        std::fputs(csv.Text().c_str(), stdout);
        return 0;
    }
    std::ofstream out(a.csv, std::ios::binary | std::ios::trunc);
    out << csv.Text();
    // Closing flushes what is still buffered, so a full disk may show in the stream only after
    // this; the test has to follow it.
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", kProgram, a.csv.c_str());
        return 1;
    }
    return 0;
}

int Plot(const PlotArgs& a) {
    std::ifstream in(a.csv, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read %s\n", kProgram, a.csv.c_str());
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const auto rows = ew::ProgressionPlot::ReadCsv(text.str(), &error);
    // ReadCsv never returns an empty vector without a reason, so testing the rows is enough.
    if (rows.empty()) {
        std::fprintf(stderr, "%s: %s is not a sweep's CSV: %s\n", kProgram, a.csv.c_str(), error.c_str());
        return 1;
    }
    if (!ew::ProgressionPlot::WritePng(rows, a.png, &error)) {
        std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    ew::HostProcess::IgnoreFileSizeSignal();
    ew::CommandLine cli(kProgram, "Emberwing without a window: balance runs of the real game and support tools.");
    CLI::App& app = cli.App();
    app.require_subcommand(1);

    // The options keep references to these structs and write to them during Parse, so they have to
    // live in main until then.
    PlayArgs play;
    CLI::App* playCmd = app.add_subcommand(
        "play", "play N seconds of game time as fast as the CPU allows and print a summary");
    ew::CommonOptions::AddSeconds(*playCmd, play.seconds, "play time in seconds (frames of 1/40 s)")->required();
    ew::CommonOptions::AddSeed(*playCmd, play.seed, "seed of the game's random numbers (default 1)");
    ew::CommonOptions::AddPlayer(*playCmd, play.player);
    ew::CommonOptions::AddSkin(*playCmd, play.skin);
    ew::CommonOptions::AddLevels(*playCmd, play.overrides.levels);
    ew::CommonOptions::AddGrantJewels(*playCmd, play.overrides.grantJewels);
    ew::CommonOptions::AddPrefs(*playCmd, play.prefs,
                                "play on that preference file, resuming from its save; the run ends as a player "
                                "leaving the app (which saves)");
    playCmd->add_flag("--json", play.json, "print the summary as one JSON object, alone on standard output");
    playCmd->add_flag("--watch-ads", play.player.watchAds,
                      "look at the free-jewel menu now and then and watch its rewarded video to the end whenever it "
                      "offers one");
    playCmd->add_option("--ads-every", play.player.adLookEvery,
                        "with --watch-ads, seconds of play between looks at the free-jewel menu (default 300; a video "
                        "takes 15-20 s, and nothing else is pressed while it plays)")
        ->type_name("S")
        ->check(CLI::Range(1.0, 86400.0));
    // Both shares are parsed before either is stored. "0.8,0.25" sets fillA to 0.8 and fillB to
    // 0.25; "0.8" alone has no second share and is refused.
    playCmd->add_option_function<std::string>(
               "--ad-fill",
               [&play](const std::string& text) {
                   const auto comma = text.find(',');
                   auto a = ew::NumberArg::Real(text.substr(0, comma), 0, 1);
                   auto b = comma == std::string::npos ? std::nullopt : ew::NumberArg::Real(text.substr(comma + 1), 0, 1);
                   if (!a || !b) throw CLI::ValidationError("--ad-fill", "'" + text + "' is not two shares A,B in [0, 1]");
                   play.fillA = *a;
                   play.fillB = *b;
               },
               "the share of video loads that find a video, for networks A and B (default: assets/ads/ads.json)")
        ->type_name("A,B");
    ew::CommonOptions::AddVerbose(*playCmd, play.verbose);
    ew::CommonOptions::AddBuildSwitches(*playCmd, play.switches);
    ew::OnlineSetup::AddOptions(*playCmd, play.online);
    playCmd->add_option("--coupon", play.coupon, "type this coupon code into the coupon dialog once, at start");

    SaveArgs save;
    CLI::App* saveCmd = app.add_subcommand("save", "look at the saves in a preference file (read-only)");
    saveCmd->require_subcommand(1);
    CLI::App* showCmd = saveCmd->add_subcommand("show", "print a save slot as its decoded text");
    ew::CommonOptions::AddPrefs(*showCmd, save.prefs, "the preference file to read")->required();
    showCmd
        ->add_option_function<std::string>(
            "--slot",
            [&save](const std::string& text) {
                if (text != "main" && text != "backup")
                    throw CLI::ValidationError("--slot", fmt::format("'{}' is not a slot; slots: main, backup", text));
                save.slot = text;
            },
            "which slot: main or backup (default main)")
        ->type_name("SLOT");
    CLI::App* checkCmd =
        saveCmd->add_subcommand("check", "say, per slot, what the next start would do with the save in it");
    ew::CommonOptions::AddPrefs(*checkCmd, save.prefs, "the preference file to read")->required();

    CLI::App* tableCmd = app.add_subcommand("table", "print one of the game's tables for the designers");
    tableCmd->require_subcommand(1);
    // One flag serves the three table commands, since a run takes exactly one of them.
    bool csv = false;
    for (const char* what : {"skills", "units", "waves"})
        tableCmd->add_subcommand(what, fmt::format("the {} table", what))
            ->add_flag("--csv", csv, "comma-separated values with a header row");

    SweepArgs sweep;
    CLI::App* sweepCmd = app.add_subcommand(
        "sweep", "play many seeds at once, one game per thread, and write one CSV row per seed and game hour");
    sweepCmd
        ->add_option_function<std::string>(
            "--seeds",
            [&sweep](const std::string& text) {
                // Checks and stores in one step; the thrown refusal ends parsing, so a bad list is
                // reported before any game starts.
                if (auto why = SeedsRefusal(text, &sweep.seeds); !why.empty()) throw CLI::ValidationError("--seeds", why);
            },
            "the seeds, such as 1-64 or 1,5,9-12")
        ->type_name("LIST")
        ->required();
    ew::CommonOptions::AddSeconds(*sweepCmd, sweep.seconds, "play time of each run in seconds")->required();
    sweepCmd
        ->add_option_function<std::string>(
            "--jobs",
            [&sweep](const std::string& text) {
                // 0 is refused here, so one game per core can be asked for only by leaving the
                // option out.
                auto n = ew::NumberArg::Whole(text, 1, 1024);
                if (!n) throw CLI::ValidationError("--jobs", ew::NumberArg::WholeRefusal(text, 1, 1024));
                sweep.jobs = static_cast<int>(*n);
            },
            "games played at once (default: one per core)")
        ->type_name("N");
    // An empty name is refused because Sweep takes an empty `csv` to mean standard output.
    sweepCmd->add_option("--csv", sweep.csv, "write the rows to FILE instead of standard output")
        ->type_name("FILE")
        ->check([](const std::string& f) { return f.empty() ? std::string("needs a file name, not ''") : std::string(); });
    ew::CommonOptions::AddPlayer(*sweepCmd, sweep.player);
    ew::CommonOptions::AddSkin(*sweepCmd, sweep.skin);
    ew::CommonOptions::AddLevels(*sweepCmd, sweep.overrides.levels);
    ew::CommonOptions::AddBuildSwitches(*sweepCmd, sweep.switches);

    PlotArgs plot;
    CLI::App* plotCmd = app.add_subcommand("plot", "draw a sweep's progression (wave and GrowBody over hours) as a PNG");
    plotCmd->add_option("--csv", plot.csv, "the sweep's CSV file")->type_name("FILE")->required();
    plotCmd->add_option("--png", plot.png, "the picture to write")
        ->type_name("FILE")
        ->required()
        ->check([](const std::string& f) {
            // Has to be longer than four characters, so ".png" without a name is refused too.
            return f.size() > 4 && f.compare(f.size() - 4, 4, ".png") == 0 ? std::string()
                                                                           : fmt::format("'{}' must end in .png", f);
        });

    if (auto rc = cli.Parse(argc, argv)) return *rc;
    if (sweepCmd->parsed()) return Sweep(std::move(sweep));
    if (plotCmd->parsed()) return Plot(plot);
    if (playCmd->parsed()) return Play(std::move(play));
    // These two are subcommands of `save`, which requires one, so `save` itself needs no branch.
    if (showCmd->parsed()) return SaveShow(save);
    if (checkCmd->parsed()) return SaveCheck(save);
    // get_subcommands gives the ones that were parsed, and `table` requires one, so the first pass
    // returns.
    for (const CLI::App* sub : tableCmd->get_subcommands()) return Table(sub->get_name(), csv);
    // Parsing already insists on a command, so this only closes the function's last path.
    return cli.UsageError("a command is needed");
}
