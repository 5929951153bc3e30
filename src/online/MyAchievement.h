#pragma once
// Reports achievements to the game-services platform: the game names them
// "achievement_01" .. "achievement_56", and the map of
// assets/achievements/platform_ids.json gives each its platform identifier.
// The signed-in account gets them; while the player is not connected this
// machine's own achievements keep them.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ew {

class Game;

class MyAchievement {
public:
    static constexpr const char* kAsset = "achievements/platform_ids.json";
    static constexpr int kNumAchievements = 56;

    // The running game's reporter, with the shipped map.
    static MyAchievement& Of(Game& game);
    // The map's text: {"achievement_01": "<id>", ...}, every name once.
    static std::optional<std::map<std::string, std::string>> ParseIds(std::string_view json, std::string* error);

    void UnlockAchievement(const std::string& achvmntName);
    const std::map<std::string, std::string>& Ids() const { return _dicAchvmntName_N_ID; }
    void SetIds(std::map<std::string, std::string> ids) { _dicAchvmntName_N_ID = std::move(ids); }

private:
    std::map<std::string, std::string> _dicAchvmntName_N_ID;
};

}  // namespace ew
