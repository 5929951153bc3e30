#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "data/Enums.h"

namespace ew {

// One upgradable skill: its texts, its price and stat per level. A finite skill
// carries a table per level; an infinite (arena) skill grows by a fixed step.
// Immutable once the skill database is built.
class SkillInfo {
public:
    static constexpr int MAX_LVL_INFINITE_SKILL = 100000;

    bool isInfiniteLvl = false;
    SkillName name = SkillName::Unknown;
    std::string nameInKorean;
    std::string description;
    std::string unitExpression;
    std::vector<std::int64_t> costs;  // finite skills: costs[L] is the price from L to L + 1
    std::int64_t eachCost = 0;        // infinite skills
    StatName theStatName = StatName::NotIdentified;
    std::vector<std::int64_t> stats;  // finite skills: stats[L - 1] belongs to level L
    std::int64_t eachStat = 0;        // infinite skills

    // Finite skill; costs and stats must have one entry per level.
    SkillInfo(SkillName name, std::string nameInKorean, std::string description, std::string unitExpression,
              std::vector<std::int64_t> costs, StatName theStatName, std::vector<std::int64_t> stats);
    // Infinite skill.
    SkillInfo(SkillName name, std::string nameInKorean, std::string description, std::string unitExpression,
              StatName theStatName, std::int64_t eachCost, std::int64_t eachStat);

    int MaxLvl() const;
    bool IsMaxLvl(int lvl) const { return lvl >= MaxLvl(); }

    // The level rules. A level outside 1..MaxLvl is a caller's mistake: it is
    // logged and read as the nearest valid level, never as an index out of range.
    std::int64_t GetStatOfLvl(int lvl) const;
    // At the maximum there is no next level: the current stat is given (and logged).
    std::int64_t GetStatOfNextLvl(int lvl) const;
    // At the maximum there is nothing to buy: 0 is given (and logged).
    std::int64_t GetCostOfNextLvl(int lvl) const;

private:
    int CheckedLvl(int lvl, const char* what) const;
};

}  // namespace ew
