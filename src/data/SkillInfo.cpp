/*
 * Answers what a skill's stat and next price are at a given level, from per-level tables for a
 * finite skill or from a fixed step for an infinite one. The constructor used decides the kind,
 * and for a finite skill the table length is the maximum level. The three level queries pass their
 * level through one shared clamp first, so the indexing after it needs no bounds check of its own.
 */
#include "data/SkillInfo.h"

#include <stdexcept>
#include <utility>

#include "platform/Trace.h"

namespace ew {

// The parameters share the fields' names and are already moved from when the body runs, so the
// check there has to read this->costs and this->stats.
SkillInfo::SkillInfo(SkillName name, std::string nameInKorean, std::string description,
                     std::string unitExpression, std::vector<std::int64_t> costs, StatName theStatName,
                     std::vector<std::int64_t> stats)
    : isInfiniteLvl(false),
      name(name),
      nameInKorean(std::move(nameInKorean)),
      description(std::move(description)),
      unitExpression(std::move(unitExpression)),
      costs(std::move(costs)),
      theStatName(theStatName),
      stats(std::move(stats)) {
    // The maximum level is read off the price table, so a stat table of another
    // length would be indexed past its end at the top levels.
    if (this->costs.empty() || this->costs.size() != this->stats.size())
        throw std::invalid_argument("skill " + ToString(name) + ": costs and stats need one entry per level");
}

SkillInfo::SkillInfo(SkillName name, std::string nameInKorean, std::string description,
                     std::string unitExpression, StatName theStatName, std::int64_t eachCost,
                     std::int64_t eachStat)
    : isInfiniteLvl(true),
      name(name),
      nameInKorean(std::move(nameInKorean)),
      description(std::move(description)),
      unitExpression(std::move(unitExpression)),
      eachCost(eachCost),
      theStatName(theStatName),
      eachStat(eachStat) {}

int SkillInfo::MaxLvl() const {
    return isInfiniteLvl ? MAX_LVL_INFINITE_SKILL : static_cast<int>(costs.size());
}

int SkillInfo::CheckedLvl(int lvl, const char* what) const {
    const int maxLvl = MaxLvl();
    if (lvl >= 1 && lvl <= maxLvl) return lvl;
    const int clamped = lvl < 1 ? 1 : maxLvl;
    Trace::Warning("{} of skill {} asked for level {} outside 1..{}; level {} is used", what, ToString(name), lvl,
                   maxLvl, clamped);
    return clamped;
}

std::int64_t SkillInfo::GetStatOfLvl(int lvl) const {
    const int l = CheckedLvl(lvl, "stat");
    // Level 1 is the starting point and adds nothing: with an eachStat of 5, level 1 gives 0 and
    // level 3 gives 10.
    if (isInfiniteLvl) return eachStat * (l - 1);
    return stats[static_cast<std::size_t>(l - 1)];
}

std::int64_t SkillInfo::GetStatOfNextLvl(int lvl) const {
    const int l = CheckedLvl(lvl, "next stat");
    if (IsMaxLvl(l)) {
        Trace::Warning("skill {} is at its maximum level {}; there is no next stat", ToString(name), l);
        return GetStatOfLvl(l);
    }
    if (isInfiniteLvl) return eachStat * l;
    // Level l sits at index l - 1, so index l is the next level; the maximum test above keeps it
    // inside the table.
    return stats[static_cast<std::size_t>(l)];
}

std::int64_t SkillInfo::GetCostOfNextLvl(int lvl) const {
    const int l = CheckedLvl(lvl, "next price");
    if (IsMaxLvl(l)) {
        Trace::Warning("skill {} is at its maximum level {}; there is no next price", ToString(name), l);
        return 0;
    }
    if (isInfiniteLvl) {
        // The arena hit points are sold at a flat price whatever their stored each-cost says.
        if (name == SkillName::HitPoint) return 5;
        // Linear growth: with an eachCost of 3, going from level 4 to 5 costs 12.
        return eachCost * l;
    }
    return costs[static_cast<std::size_t>(l)];
}

}  // namespace ew
