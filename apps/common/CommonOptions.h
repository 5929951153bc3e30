#pragma once
// The options both apps take for the same thing, defined once so that their
// names, ranges and messages cannot drift apart. Each adds to a CLI11 app (or
// subcommand) and writes the parsed value into the caller's variable; a value
// out of range is a usage error naming the option and what it allows.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/BuildConfig.h"
#include "data/Enums.h"
#include "game/AutoPlayer.h"

namespace ew {

class CommonOptions {
public:
    // Play time is counted in 1/40 s frames; eleven and a half days of it
    // still ends within hours on the simulator.
    static constexpr double kMaxSeconds = 1'000'000;
    // A finger cannot tap more often than the game draws frames.
    static constexpr double kMaxTapsPerSecond = 40;
    static constexpr double kAutoplayTapsPerSecond = 5;
    // Longer than the idle clicker waits would only stall the prologue.
    static constexpr double kMaxReaderSeconds = 60;

    static CLI::Option* AddSeed(CLI::App& app, std::optional<std::uint64_t>& seed, const std::string& description);
    static CLI::Option* AddSeconds(CLI::App& app, double& seconds, const std::string& description,
                                   const std::string& names = "--seconds");
    // --autoplay, --taps-per-second T and --auto-upgrade: the player the game
    // plays for. --autoplay taps 5 times a second and upgrades; an explicit
    // --taps-per-second sets the rate.
    static void AddPlayer(CLI::App& app, AutoPlayer::Options& player);
    // A file name that is not empty.
    static CLI::Option* AddPrefs(CLI::App& app, std::string& path, const std::string& description);
    // A dragon the unit table knows, by its CharSkinName number.
    static CLI::Option* AddSkin(CLI::App& app, std::optional<CharSkinName>& skin);
    // Skill=Level pairs, each level inside that skill's table.
    static CLI::Option* AddLevels(CLI::App& app, std::vector<std::pair<SkillName, int>>& levels);
    // Jewels a new game starts with on top of its own; at most kMaxGrantJewels.
    static CLI::Option* AddGrantJewels(CLI::App& app, std::int64_t& jewels);
    static constexpr std::int64_t kMaxGrantJewels = 1'000'000'000;
    // --dev, --skip-prologue, --super-power, --fast-forward, --no-auto-save.
    static void AddBuildSwitches(CLI::App& app, BuildSwitches& switches);
    static CLI::Option* AddVerbose(CLI::App& app, bool& verbose);

    // Refusals of the table-checked values, without the option's name.
    static std::string SkinRefusal(const std::string& text);
    static std::string LevelsRefusal(const std::string& text, std::vector<std::pair<SkillName, int>>* levels);
};

}  // namespace ew
