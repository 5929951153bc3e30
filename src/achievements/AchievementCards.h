#pragma once
// The achievement cards as authored in assets/achievements/cards.json: what
// each follows, its level rule, titles, goal words, reward and the platform
// achievements its stars unlock. Read and checked as a whole at start-up: the
// first problem refuses the file with a message naming the record and the
// field, and the achievement menu is then empty.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ObservableState.h"

namespace ew {

class Game;

enum class AchievementKind { Base, Cumulative, DungeonClear, CataComplete };

struct AchievementRuleDef {
    enum class Type { Fixed, Variable, Cata };
    Type type = Type::Fixed;
    int initElementQty = 0;
    int maxAchvmntLvl = 0;            // fixed
    int elementQtyPerAchvmntLvl = 1;  // fixed
    std::vector<int> thresholds;      // variable
};

// The top level a rule can reach: the catalogue's rule has one per grade.
int MaxAchvmntLvl(const AchievementRuleDef& rule);

struct AchievementCardDef {
    int id = 0;
    AchievementKind kind = AchievementKind::Base;
    ObservableState state = ObservableState::GrowBodyLevelUp;
    AchievementRuleDef rule;
    std::vector<std::string> titles;  // by star count, from none
    std::string goal, goalUnit;
    int rewardPerLvl = 0;
    int lvlsPerStar = 1;
    // The platform achievement each star unlocks once claimed, in star order.
    std::vector<std::string> unlocks;
};

struct AchievementCards {
    static constexpr const char* kAsset = "achievements/cards.json";
    std::vector<AchievementCardDef> cards;

    static std::optional<AchievementCards> Parse(std::string_view json, std::string* error);
    // The program's own cards, read once per game; empty when refused.
    static const AchievementCards& Shipped(Game& game);
    static const std::string& ShippedLoadError(Game& game);
    const AchievementCardDef* Card(int id) const;
};

// The states each kind can follow; any other leaves a card following nothing.
bool KindFollows(AchievementKind kind, ObservableState state);

}  // namespace ew
