// Headless host: plays the real game without a window, as fast as the CPU
// allows, for balance runs and support work.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <utility>
#include <string>
#include <string_view>

#include "core/DesignerOverrides.h"
#include "data/SkillDB.h"
#include "data/SkillTableView.h"
#include "data/UnitDB.h"
#include "data/UnitTableView.h"
#include "data/WaveDB.h"
#include "data/WaveTableView.h"
#include "game/HeadlessSession.h"
#include "persistence/Loader.h"
#include "persistence/Saver.h"
#include "platform/PrefStore.h"
#include "platform/sqlite/SqlitePrefStore.h"
#include "platform/Trace.h"
#include "savedata/Base64.h"
#include "savedata/LoadDataJsonUtility.h"
#include "savedata/PvpRecordCodec.h"

namespace {

void Usage() {
    std::fprintf(stderr,
                 "usage: emberwing-sim play --seconds N [--seed S] [--taps-per-second T] [--auto-upgrade] [--skin CODE]\n"
                 "                          [--levels Skill=L,Skill=L...] [--prefs FILE] [--json]\n"
                 "                          [--verbose] [build switches]\n"
                 "         --prefs FILE: play on that preference file, resuming from its save;\n"
                 "                       the run ends as a player leaving the app (which saves)\n"
                 "       emberwing-sim save show --prefs FILE [--slot main|backup]\n"
                 "       emberwing-sim save check --prefs FILE\n"
                 "       emberwing-sim table skills|units|waves [--csv]\n%s",
                 ew::BuildSwitches::kFlagHelp);
}

template <typename T>
bool ParseNumber(std::string_view s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

int Play(int argc, char** argv) {
    ew::HeadlessSession::Options options;
    ew::DesignerOverrides overrides;
    double seconds = -1;
    bool json = false, verbose = false;
    std::string prefsPath;
    for (int i = 2; i < argc; ++i) {
        std::string_view a = argv[i];
        auto value = [&](const char* what) -> std::string_view {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "emberwing-sim: %s needs a value\n", what);
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--seconds") {
            if (!ParseNumber(value("--seconds"), seconds) || seconds < 0) {
                std::fprintf(stderr, "emberwing-sim: --seconds takes a non-negative number\n");
                return 2;
            }
        } else if (a == "--seed") {
            if (!ParseNumber(value("--seed"), options.seed)) {
                std::fprintf(stderr, "emberwing-sim: --seed takes a non-negative integer\n");
                return 2;
            }
        } else if (a == "--taps-per-second") {
            if (!ParseNumber(value("--taps-per-second"), options.player.tapsPerSecond) ||
                options.player.tapsPerSecond < 0) {
                std::fprintf(stderr, "emberwing-sim: --taps-per-second takes a non-negative number\n");
                return 2;
            }
        } else if (a == "--skin") {
            int code = 0;
            if (!ParseNumber(value("--skin"), code)) {
                std::fprintf(stderr, "emberwing-sim: --skin takes a CharSkinName number\n");
                return 2;
            }
            overrides.startSkin = static_cast<ew::CharSkinName>(code);
        } else if (a == "--levels") {
            // GrowBody=40,AttackSpd=20: a new game at those levels, the designer's what-if.
            std::string_view list = value("--levels");
            while (!list.empty()) {
                auto comma = list.find(',');
                std::string_view item = list.substr(0, comma);
                list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
                auto eq = item.find('=');
                ew::SkillName skill{};
                int level = 0;
                if (eq == std::string_view::npos || !ew::FromString(item.substr(0, eq), skill) ||
                    skill == ew::SkillName::Unknown || !ParseNumber(item.substr(eq + 1), level)) {
                    std::fprintf(stderr, "emberwing-sim: --levels takes Skill=Level pairs, e.g. GrowBody=40,AttackSpd=20\n");
                    return 2;
                }
                overrides.levels.emplace_back(skill, level);
            }
        } else if (a == "--prefs") {
            prefsPath = std::string(value("--prefs"));
        } else if (a == "--auto-upgrade") {
            options.player.autoUpgrade = true;
        } else if (a == "--json") {
            json = true;
        } else if (a == "--verbose") {
            verbose = true;
        } else if (!options.switches.ApplyFlag(a)) {
            std::fprintf(stderr, "emberwing-sim: unknown option %s\n", argv[i]);
            Usage();
            return 2;
        }
    }
    if (seconds < 0) {
        Usage();
        return 2;
    }
    // Game log lines would swamp a long run; warnings and errors still show.
    if (!verbose)
        ew::SetLogSink([](ew::LogLevel level, std::string_view channel, std::string_view line) {
            if (level == ew::LogLevel::Info) return;
            std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(channel.size()), channel.data(),
                         static_cast<int>(line.size()), line.data());
        });
    options.overrides = overrides;
    if (!prefsPath.empty()) {
        std::string why;
        options.prefs = ew::OpenSqlitePrefStore(prefsPath, &why);
        if (!options.prefs) {
            std::fprintf(stderr, "emberwing-sim: cannot open preference file %s: %s\n", prefsPath.c_str(), why.c_str());
            return 1;
        }
    }
    ew::HeadlessSession session(std::move(options));
    if (!session.StartError().empty()) {
        std::fprintf(stderr, "emberwing-sim: the game cannot start: %s\n", session.StartError().c_str());
        return 1;
    }
    session.Play(seconds);
    if (!prefsPath.empty()) session.PauseApp();
    auto summary = session.Summarize();
    std::fputs(summary.ToText().c_str(), stdout);
    if (json) std::printf("%s\n", summary.ToJson().c_str());
    return 0;
}

}  // namespace

int Table(int argc, char** argv) {
    bool csv = false;
    std::string_view what = argc >= 3 ? argv[2] : "";
    for (int i = 3; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--csv") csv = true;
        else {
            std::fprintf(stderr, "emberwing-sim: unknown option %s\n", argv[i]);
            return 2;
        }
    }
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
    if (what == "units") {
        std::string error;
        auto db = ew::UnitDB::LoadFromAssets(&error);
        if (!db) {
            std::fprintf(stderr, "emberwing-sim: the unit table is bad: %s\n", error.c_str());
            return 1;
        }
        std::fputs(ew::FormatUnitTable(*db, csv).c_str(), stdout);
        return 0;
    }
    Usage();
    return 2;
}

// Support tools for a player's preference file: print a slot, or say which
// slots the game could read at its next start.
int Save(int argc, char** argv) {
    std::string_view what = argc >= 3 ? argv[2] : "";
    std::string prefsPath, slot = "main";
    for (int i = 3; i < argc; ++i) {
        std::string_view a = argv[i];
        if ((a == "--prefs" || a == "--slot") && i + 1 < argc) {
            (a == "--prefs" ? prefsPath : slot) = argv[++i];
        } else {
            std::fprintf(stderr, "emberwing-sim: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if ((what != "show" && what != "check") || prefsPath.empty() || (slot != "main" && slot != "backup")) {
        Usage();
        return 2;
    }
    std::string why;
    auto prefs = ew::OpenSqlitePrefStore(prefsPath, &why);
    if (!prefs) {
        std::fprintf(stderr, "emberwing-sim: cannot open preference file %s: %s\n", prefsPath.c_str(), why.c_str());
        return 1;
    }
    // The reader's own log lines would bury the answer.
    ew::SetLogSink([](ew::LogLevel, std::string_view, std::string_view) {});
    if (what == "show") {
        const char* key = slot == "main" ? ew::Saver::MAIN_SAVE_KEY_HR : ew::Saver::BACKUP_SAVE_KEY_HR;
        auto raw = prefs->GetString(key);
        if (!raw || raw->empty()) {
            std::fprintf(stderr, "emberwing-sim: the %s slot is empty\n", slot.c_str());
            return 1;
        }
        const std::string text = ew::Base64Decode(*raw);
        if (text.empty()) {
            std::fprintf(stderr, "emberwing-sim: the %s slot does not hold base64 text\n", slot.c_str());
            return 1;
        }
        std::printf("%s\n", text.c_str());
        return 0;
    }
    bool allReadable = true;
    for (auto [name, key] : {std::pair{"main", ew::Saver::MAIN_SAVE_KEY_HR}, std::pair{"backup", ew::Saver::BACKUP_SAVE_KEY_HR}}) {
        auto raw = prefs->GetString(key);
        if (!raw || raw->empty()) {
            std::printf("%-8s empty\n", name);
            continue;
        }
        const std::string text = ew::Base64Decode(*raw);
        try {
            auto record = text.empty() ? nullptr : ew::LoadDataJsonUtility::FromJson(text);
            if (!record) {
                std::printf("%-8s unreadable: not base64 text\n", name);
                allReadable = false;
                continue;
            }
            std::printf("%-8s readable: version %s, GrowBody level %d, wave %d\n", name, record->versionNumber.c_str(),
                        ew::Loader::GetGrowBodyLvl(*record), record->curWaveCount);
        } catch (const std::exception& e) {
            std::printf("%-8s unreadable: format error at %s\n", name, e.what());
            allReadable = false;
        }
    }
    auto raw = prefs->GetString(ew::Saver::PVP_RECORD_KEY);
    if (!raw || raw->empty()) {
        std::printf("%-8s empty\n", "arena");
    } else if (auto list = ew::PvpRecordCodec::Decode(ew::Base64Decode(*raw))) {
        std::printf("%-8s readable: %zu battle records\n", "arena", list->size());
    } else {
        std::printf("%-8s unreadable: malformed record list\n", "arena");
        allReadable = false;
    }
    return allReadable ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "save") == 0) return Save(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "play") == 0) return Play(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "table") == 0) return Table(argc, argv);
    Usage();
    return 2;
}
