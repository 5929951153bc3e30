/*
 * Loads the map from the game's achievement names to platform identifiers and reports unlocks
 * through it. The map is taken whole or not at all: ParseIds refuses the text at its first fault,
 * the reporter then keeps an empty map, and each unlock ends in a warning.
 */
#include "online/MyAchievement.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GameServicesIdentity.h"
#include "platform/Assets.h"
#include "platform/Game.h"
#include "platform/Trace.h"

namespace ew {

namespace {
struct ShippedAchievementIds {
    ShippedAchievementIds() {
        std::string error;
        auto text = FindAsset(MyAchievement::kAsset);
        std::optional<std::map<std::string, std::string>> ids;
        if (!text) error = fmt::format("assets/{}: file is missing", MyAchievement::kAsset);
        else ids = MyAchievement::ParseIds(*text, &error);
        // The ids are moved in only after every check has passed, so the reporter never works with
        // a partial map.
        if (ids) reporter.SetIds(std::move(*ids));
        else EngineLog::Error("platform achievement ids refused, no achievement is reported: {}", error);
    }
    MyAchievement reporter;
};
}  // namespace

MyAchievement& MyAchievement::Of(Game& game) { return game.Singleton<ShippedAchievementIds>().reporter; }

std::optional<std::map<std::string, std::string>> MyAchievement::ParseIds(std::string_view text, std::string* error) {
    auto fail = [&](const std::string& what) -> std::optional<std::map<std::string, std::string>> {
        if (error) *error = fmt::format("assets/{}: {}", kAsset, what);
        return std::nullopt;
    };
    // With exceptions switched off, a syntax error comes back as a discarded value, which is
    // tested next.
    const auto root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return fail("not a JSON object (syntax error)");
    // The names the game reports, made once for both checks below.
    std::vector<std::string> names;
    // Two digits with a leading zero: 7 gives achievement_07 and 56 gives achievement_56.
    for (int i = 1; i <= kNumAchievements; ++i) names.push_back(fmt::format("achievement_{:02}", i));
    std::map<std::string, std::string> ids;
    for (auto& [name, id] : root.items()) {
        if (name == "about") continue;
        if (std::find(names.begin(), names.end(), name) == names.end())
            return fail(fmt::format("field '{}': unknown field", name));
        // The type is tested first, since reading a non-text value as a string would throw.
        if (!id.is_string() || id.get<std::string>().empty())
            return fail(fmt::format("field '{}': must be a non-empty text", name));
        ids[name] = id.get<std::string>();
    }
    // The loop above rejects unknown names; this one finds the names the text left out.
    for (const auto& name : names)
        if (!ids.contains(name)) return fail(fmt::format("field '{}': is missing", name));
    return ids;
}

// The callback holds its own copy of the name, because the answer may come after the caller's
// string is gone.
void MyAchievement::UnlockAchievement(const std::string& achvmntName) {
    auto it = _dicAchvmntName_N_ID.find(achvmntName);
    if (it == _dicAchvmntName_N_ID.end()) {
        Trace::Warning("no achvmntID found for this achvmntName : {}", achvmntName);
        return;
    }
    Trace::Msg("I will report to {}", it->second);
    // Not signed in, the machine's own achievements record it, so nothing the
    // player earned offline is lost.
    BoardServices(Game::Current()).UnlockAchievement(it->second, [name = achvmntName](bool success) {
        Trace::Msg("Report {} : {}", name, success);
    });
}

}  // namespace ew
