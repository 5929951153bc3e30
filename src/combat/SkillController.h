#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "combat/EachSkillStatus.h"
#include "combat/StatMonitor.h"
#include "data/Enums.h"

namespace ew {

class SkillDB;

// The nine skill levels of an arena opponent's record, in the record's names.
struct NetPlayerLevels {
    std::int32_t hp = 1;
    std::int32_t grwB = 1;
    std::int32_t aSpd = 1;
    std::int32_t anger = 1;
    std::int32_t cDmg = 1;
    std::int32_t bPool = 1;
    std::int32_t bDur = 1;
    std::int32_t pen = 1;
    std::int32_t resi = 1;
};

// A saved skill set: one row per skill, [SkillName value, level].
using SkillSetRows = std::vector<std::array<std::int32_t, 2>>;

// Turns skill levels into the skill stat block and into the saved skill set.
// Every level change goes through UpdateSkillLvl_N_Sync, so after
// InitStatMonitor the block always matches the levels. The skill database must
// outlive the controller.
class SkillController {
public:
    explicit SkillController(const SkillDB& db);

    // nullptr (and a warning) for a skill the controller does not hold.
    EachSkillStatus* GetSkill(SkillName skillNameToGet);
    const EachSkillStatus* GetSkill(SkillName skillNameToGet) const;
    // 0 (and a warning) for a skill the controller does not hold.
    int GetCurSkillLvl(SkillName skillName) const;

    // Writes one skill's current stat into the skill block.
    void SyncStatMonitor(const EachSkillStatus& skillStatusToSync);
    void InitStatMonitor();
    // Sets the level (clamped to 1..MaxLvl) and syncs it. False, with nothing
    // changed, for a skill the controller does not hold.
    bool UpdateSkillLvl_N_Sync(SkillName skillToUpdate, int lvlOfSkill);

    void LoadNetPlayer(const NetPlayerLevels& levels);

    // Rows in the controller's own order.
    SkillSetRows CreateCurrentSkillSet() const;
    // Applies the rows in order. A row naming a skill the controller does not
    // hold makes the whole set unusable: false, and no level is changed.
    bool LoadSavedSkillSet(const SkillSetRows& skills);

    StatMonitor& M_statMonitor() { return _m_statMonitor; }
    const StatMonitor& M_statMonitor() const { return _m_statMonitor; }

private:
    EachSkillStatus* Find(SkillName skillName);
    const EachSkillStatus* Find(SkillName skillName) const;

    const SkillDB& _db;
    std::array<EachSkillStatus, 9> _m_skills;
    StatMonitor _m_statMonitor;
};

}  // namespace ew
