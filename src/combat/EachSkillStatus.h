#pragma once
#include <cstdint>
#include <string>

#include "data/Enums.h"

namespace ew {

class SkillDB;
class SkillInfo;

// One skill's current level, read against its record in the skill database.
// The database must outlive the status (it lives for the whole run).
class EachSkillStatus {
public:
    // The level is stored as given; only writes through SetCurLvl clamp.
    // Throws std::invalid_argument for a skill the database has no record of.
    EachSkillStatus(const SkillDB& db, SkillName theSkillName, int curLvl);

    SkillName TheSkillName() const { return _theSkillName; }
    int CurLvl() const { return _curLvl; }
    // Clamps to 1..MaxLvl of the skill.
    EachSkillStatus& SetCurLvl(int lvl);

    bool IsMaxLevel() const;
    int GetMaxLevel() const;
    // Asked at the maximum level, there is no next level: the price reads 0 and
    // the next stat reads the current one (both logged).
    std::int64_t CostForNextLevl() const;
    std::int64_t GetStatFigureOfCurLvl() const;
    std::int64_t GetStatFigureOfNextLvl() const;

    const std::string& GetSkillNameInKorean() const;
    StatName GetStatName() const;
    const std::string& GetDescription() const;
    const std::string& GetUnitExpression() const;

    const SkillInfo& Info() const { return *_info; }

private:
    SkillName _theSkillName;
    int _curLvl;
    // The database never changes, so the record is looked up once when built.
    const SkillInfo* _info;
};

}  // namespace ew
