/*
 * Registers the shared options on a CLI11 app, mostly as callbacks that read the raw text through
 * NumberArg or a game table and throw CLI::ValidationError on a refusal. The callbacks hold
 * references to the caller's variables, so those must outlive the parse, and they are written
 * while it runs. A variable whose option is not given keeps the value the caller put there.
 * SkinRefusal and LevelsRefusal return the reason for a refusal, or an empty string when the value
 * is accepted, and the matching options add their own name to it.
 */
#include "CommonOptions.h"

#include <algorithm>

#include <fmt/format.h>

#include "NumberArg.h"
#include "data/SkillDB.h"
#include "data/UnitDB.h"

namespace ew {
namespace {

// Consecutive codes as ranges: "1-47, 70-160".
std::string CodeRanges(std::vector<int> codes) {
    // Sorting puts neighbouring codes side by side, which the run search below relies on: 7, 2, 1,
    // 3 becomes "1-3, 7". An empty list gives an empty string.
    std::sort(codes.begin(), codes.end());
    std::string out;
    for (std::size_t i = 0; i < codes.size();) {
        // j stops at the last code of the run that starts at i. With 1, 2, 3, 7 the first run has
        // i = 0 and j = 2, and the next starts at 3.
        std::size_t j = i;
        while (j + 1 < codes.size() && codes[j + 1] == codes[j] + 1) ++j;
        if (!out.empty()) out += ", ";
        out += j == i ? fmt::format("{}", codes[i]) : fmt::format("{}-{}", codes[i], codes[j]);
        i = j + 1;
    }
    return out;
}

}  // namespace

CLI::Option* CommonOptions::AddSeed(CLI::App& app, std::optional<std::uint64_t>& seed,
                                    const std::string& description) {
    return app
        .add_option_function<std::string>(
            "--seed",
            [&seed](const std::string& text) {
                // The result is stored before it is tested, so a refused text leaves the seed
                // empty, whatever it held before.
                seed = NumberArg::Unsigned(text);
                if (!seed)
                    throw CLI::ValidationError(
                        "--seed", fmt::format("'{}' is not a whole number from 0 to 18446744073709551615", text));
            },
            description)
        ->type_name("S");
}

CLI::Option* CommonOptions::AddSeconds(CLI::App& app, double& seconds, const std::string& description,
                                       const std::string& names) {
    return app
        .add_option_function<std::string>(
            names,
            [&seconds](const std::string& text) {
                // Both ends are allowed, so 0 seconds is a valid value. The caller's variable is
                // written only after the check.
                auto value = NumberArg::Real(text, 0, kMaxSeconds);
                if (!value) throw CLI::ValidationError("--seconds", NumberArg::RealRefusal(text, 0, kMaxSeconds));
                seconds = *value;
            },
            description)
        ->type_name("N");
}

void CommonOptions::AddPlayer(CLI::App& app, AutoPlayer::Options& player) {
    // The option is kept in a variable because the --autoplay callback at the end asks whether it
    // was given.
    CLI::Option* taps =
        app.add_option_function<std::string>(
               "--taps-per-second",
               [&player](const std::string& text) {
                   auto value = NumberArg::Real(text, 0, kMaxTapsPerSecond);
                   if (!value)
                       throw CLI::ValidationError("--taps-per-second",
                                                  NumberArg::RealRefusal(text, 0, kMaxTapsPerSecond));
                   player.tapsPerSecond = *value;
               },
               "touches on the battlefield per second of play")
            ->type_name("T");
    app.add_flag("--auto-upgrade", player.autoUpgrade, "buy the cheapest affordable upgrade once a second");
    app.add_flag("--use-items", player.useItems,
                 "use potions as a player would (quick buttons; automatic use once an aid is held), switch the aids on "
                 "and buy items with rubies");
    app.add_flag("--enter-dungeons", player.enterDungeons,
                 "go into the next story dungeon from the adventure menu once strong enough for its first boss, "
                 "and answer the retry question after a lost dungeon battle");
    // This bound is CLI11's own Range check, not NumberArg, so a refusal carries the library's
    // wording. The lower end is 1, so 0 cannot be given to mean "off"; leaving the option out
    // keeps the caller's default.
    app.add_option("--arena-every", player.arenaEvery,
                   "every S seconds of play, fight one arena battle when the fee is in hand (online, against a server)")
        ->type_name("S")
        ->check(CLI::Range(1.0, kMaxSeconds));
    app.add_flag("--spend-jewels", player.spendJewels,
                 "buy a random soul piece in the jewel store whenever 100 rubies are held at GrowBody 150 or more");
    app.add_option_function<std::string>(
           "--reader-seconds",
           [&player](const std::string& text) {
               auto value = NumberArg::Real(text, 0, kMaxReaderSeconds);
               if (!value)
                   throw CLI::ValidationError("--reader-seconds", NumberArg::RealRefusal(text, 0, kMaxReaderSeconds));
               player.readerSeconds = *value;
           },
           "real seconds the player reads a finished episode page before touching it (default 1.5)")
        ->type_name("S");
    // Callbacks run in the order the options were added, so the explicit rate
    // is already in place when this one looks.
    app.add_flag_callback(
        "--autoplay",
        [&player, taps] {
            player.autoUpgrade = true;
            // Tests whether the option was given, not its value, so an explicit rate of 0 stays 0
            // and is not replaced by 5.
            if (taps->count() == 0) player.tapsPerSecond = kAutoplayTapsPerSecond;
        },
        "let the game press for the player: 5 taps a second (or --taps-per-second), the cheapest upgrade "
        "each second, a lost boss called again");
}

CLI::Option* CommonOptions::AddPrefs(CLI::App& app, std::string& path, const std::string& description) {
    return app
        .add_option_function<std::string>(
            "--prefs",
            [&path](const std::string& text) {
                if (text.empty()) throw CLI::ValidationError("--prefs", "needs a file name, not ''");
                path = text;
            },
            description)
        ->type_name("FILE");
}

// Checks in two stages: first that the text is a number at all, then that the dragon table holds
// it. The table is loaded anew on each call, and its codes serve both the lookup and the list in
// the message.
std::string CommonOptions::SkinRefusal(const std::string& text) {
    std::string tableError;
    auto db = UnitDB::LoadFromAssets(&tableError);
    std::vector<int> codes;
    if (db)
        for (const UnitInfo& u : db->DraInfos()) codes.push_back(static_cast<int>(u.TheSkinName()));
    // Without codes there are no ranges to show, so the message names only the kind of number
    // expected.
    const std::string allowed = codes.empty() ? std::string("a CharSkinName number")
                                              : fmt::format("a dragon skin: {}", CodeRanges(codes));
    // The 32-bit bounds make the later casts to int lossless.
    auto code = NumberArg::Whole(text, INT32_MIN, INT32_MAX);
    // This test comes before the table's, so text that is no number is refused even when the table
    // did not load.
    if (!code) return fmt::format("'{}' is not {}", text, allowed);
    // A table that does not load is the game's to report when it starts.
    if (!db) return {};
    if (std::find(codes.begin(), codes.end(), static_cast<int>(*code)) != codes.end()) return {};
    // A number the enum does not know comes back as itself.
    const std::string name = ToString(static_cast<CharSkinName>(*code));
    // The name is added only if it tells more than the typed text. A code the enum knows but the
    // dragon table lacks shows its name in brackets; an unknown one appears just once.
    return fmt::format("{}{} is not a dragon skin; allowed: {}", text,
                       name == text ? "" : fmt::format(" ({})", name), CodeRanges(codes));
}

CLI::Option* CommonOptions::AddSkin(CLI::App& app, std::optional<CharSkinName>& skin) {
    return app
        .add_option_function<std::string>(
            "--skin",
            [&skin](const std::string& text) {
                if (std::string why = SkinRefusal(text); !why.empty()) throw CLI::ValidationError("--skin", why);
                // The second read cannot come back empty: SkinRefusal has already refused whatever
                // Whole rejects within the same bounds.
                skin = static_cast<CharSkinName>(*NumberArg::Whole(text, INT32_MIN, INT32_MAX));
            },
            "start the playground as this dragon (a CharSkinName number, 1 is the baby dragon; see table units)")
        ->type_name("CODE");
}

// Reads the list one pair at a time and stops at the first refusal. Accepted pairs are appended to
// levels as they are read, so after a refusal it may already hold the earlier ones; a caller that
// wants all or nothing passes a scratch vector. Null only checks the text.
std::string CommonOptions::LevelsRefusal(const std::string& text, std::vector<std::pair<SkillName, int>>* levels) {
    const SkillDB db;
    std::string_view list = text;
    if (list.empty()) return "needs Skill=Level pairs, e.g. GrowBody=40,AttackSpd=20";
    while (!list.empty()) {
        // For "GrowBody=40,AttackSpd=20" the comma is at 11, so item is "GrowBody=40" and list
        // becomes "AttackSpd=20". With no comma left, substr takes the rest and list is emptied,
        // which ends the loop.
        const auto comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
        const auto eq = item.find('=');
        // A doubled comma yields an empty item, which has no '=' and is refused here.
        if (eq == std::string_view::npos)
            return fmt::format("'{}' is not a Skill=Level pair, e.g. GrowBody=40,AttackSpd=20", item);
        const std::string_view name = item.substr(0, eq), levelText = item.substr(eq + 1);
        SkillName skill{};
        // The name must be known to the enum and also have an entry in the skill table; failing
        // either gives the same message with the skills that can be used.
        const SkillInfo* info = FromString(name, skill) ? db.GetSkillInfo(skill) : nullptr;
        if (!info) {
            std::string skills;
            for (const SkillInfo& s : db.SkillInfos()) skills += (skills.empty() ? "" : ", ") + ToString(s.name);
            return fmt::format("'{}' is not a skill; skills: {}", name, skills);
        }
        // The upper bound comes from the skill's own entry, so the same level may pass for one
        // skill and be refused for another. Level 0 is refused for each.
        auto level = NumberArg::Whole(levelText, 1, info->MaxLvl());
        if (!level)
            return fmt::format("{}: {}", name, NumberArg::WholeRefusal(levelText, 1, info->MaxLvl()));
        // Naming a skill twice is not refused: both pairs are appended, in the order typed.
        if (levels) levels->emplace_back(skill, static_cast<int>(*level));
    }
    return {};
}

CLI::Option* CommonOptions::AddLevels(CLI::App& app, std::vector<std::pair<SkillName, int>>& levels) {
    return app
        .add_option_function<std::string>(
            "--levels",
            [&levels](const std::string& text) {
                // Parsing into a local list keeps the caller's levels untouched when a later pair
                // is refused. On success the move replaces the former contents rather than adding
                // to them.
                std::vector<std::pair<SkillName, int>> parsed;
                if (std::string why = LevelsRefusal(text, &parsed); !why.empty())
                    throw CLI::ValidationError("--levels", why);
                levels = std::move(parsed);
            },
            "a new game starts at these skill levels (see table skills), e.g. GrowBody=40,AttackSpd=20")
        ->type_name("SKILL=LEVEL,...");
}

CLI::Option* CommonOptions::AddGrantJewels(CLI::App& app, std::int64_t& jewels) {
    return app
        .add_option_function<std::string>(
            "--grant-jewels",
            [&jewels](const std::string& text) {
                // Zero is accepted, and the bound is checked before the caller's variable is
                // written.
                auto value = NumberArg::Whole(text, 0, kMaxGrantJewels);
                if (!value) throw CLI::ValidationError("--grant-jewels", NumberArg::WholeRefusal(text, 0, kMaxGrantJewels));
                jewels = *value;
            },
            "a new game starts with N jewels on top of its own, as a developer would grant them")
        ->type_name("N");
}

void CommonOptions::AddBuildSwitches(CLI::App& app, BuildSwitches& switches) {
    const char* group = "Build switches";
    app.add_flag("--dev", switches.isDevMode, "developer mode")->group(group);
    app.add_flag("--skip-prologue", switches.doYouWantSkipPrologue, "play only the last prologue page")->group(group);
    app.add_flag("--super-power", switches.isSuperPowerMode, "developer damage")->group(group);
    app.add_flag("--fast-forward", switches.isFastForwardMode, "shorter waves, drops and popup timers")->group(group);
    // This one needs a callback because giving the flag must store false, while the plain flags
    // above store true.
    app.add_flag_callback("--no-auto-save", [&switches] { switches.isAutoSaveOn = false; }, "no automatic saves")
        ->group(group);
}

CLI::Option* CommonOptions::AddVerbose(CLI::App& app, bool& verbose) {
    return app.add_flag("--verbose", verbose, "show the game's info log lines too");
}

}  // namespace ew
