// Headless host: plays the real game without a window, as fast as the CPU
// allows, for balance runs and support work.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "core/DesignerOverrides.h"
#include "core/HeadlessSession.h"
#include "data/SkillDB.h"
#include "data/SkillTableView.h"
#include "data/UnitDB.h"
#include "data/UnitTableView.h"
#include "waves/WaveDB.h"
#include "waves/WaveTableView.h"
#include "platform/Trace.h"

namespace {

void Usage() {
    std::fprintf(stderr,
                 "usage: emberwing-sim play --seconds N [--seed S] [--taps-per-second T] [--auto-upgrade] [--skin CODE]\n"
                 "                          [--levels Skill=L,Skill=L...] [--json]\n"
                 "                          [--verbose] [build switches]\n"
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
    ew::HeadlessSession session(std::move(options));
    if (!session.StartError().empty()) {
        std::fprintf(stderr, "emberwing-sim: the game cannot start: %s\n", session.StartError().c_str());
        return 1;
    }
    session.Play(seconds);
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

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "play") == 0) return Play(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "table") == 0) return Table(argc, argv);
    Usage();
    return 2;
}
