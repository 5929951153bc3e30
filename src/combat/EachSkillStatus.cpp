/*
 * Joins a skill's level to its database record and answers questions about price, stats and texts
 * by handing the stored level to that record. The record is looked up once, in the constructor,
 * which throws for an unknown skill, so the later calls use the pointer without a null check.
 */
#include "combat/EachSkillStatus.h"

#include <algorithm>
#include <stdexcept>

#include "data/SkillDB.h"

namespace ew {

namespace {
const SkillInfo* FindInfo(const SkillDB& db, SkillName name) {
    const SkillInfo* info = db.GetSkillInfo(name);
    if (!info) throw std::invalid_argument("no skill record for skill " + ToString(name));
    return info;
}
}  // namespace

EachSkillStatus::EachSkillStatus(const SkillDB& db, SkillName theSkillName, int curLvl)
    : _theSkillName(theSkillName), _curLvl(curLvl), _info(FindInfo(db, theSkillName)) {}

EachSkillStatus& EachSkillStatus::SetCurLvl(int lvl) {
    // With a highest level of 5, 9 becomes 5 and 0 becomes 1. std::clamp requires that MaxLvl is
    // not below 1.
    _curLvl = std::clamp(lvl, 1, _info->MaxLvl());
    return *this;
}

bool EachSkillStatus::IsMaxLevel() const { return _info->IsMaxLvl(_curLvl); }
int EachSkillStatus::GetMaxLevel() const { return _info->MaxLvl(); }

std::int64_t EachSkillStatus::CostForNextLevl() const { return _info->GetCostOfNextLvl(_curLvl); }
std::int64_t EachSkillStatus::GetStatFigureOfCurLvl() const { return _info->GetStatOfLvl(_curLvl); }
std::int64_t EachSkillStatus::GetStatFigureOfNextLvl() const { return _info->GetStatOfNextLvl(_curLvl); }

const std::string& EachSkillStatus::GetSkillNameInKorean() const { return _info->nameInKorean; }
StatName EachSkillStatus::GetStatName() const { return _info->theStatName; }
const std::string& EachSkillStatus::GetDescription() const { return _info->description; }
const std::string& EachSkillStatus::GetUnitExpression() const { return _info->unitExpression; }

}  // namespace ew
