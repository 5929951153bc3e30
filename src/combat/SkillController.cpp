/*
 * Keeps nine skill levels and mirrors the stat figure of each into one stat block. A level change
 * enters through UpdateSkillLvl_N_Sync, which finds the skill, sets the level and passes the
 * result to SyncStatMonitor, whose switch picks the field to write. Opponent records and saved
 * sets both load along that path. The constructor gives levels but writes no figures, so
 * InitStatMonitor has to run before the block is read.
 */
#include "combat/SkillController.h"

#include "data/SkillDB.h"
#include "platform/Trace.h"

namespace ew {

SkillController::SkillController(const SkillDB& db)
    : _db(db),
      // This order is the order of the saved skill set; saves depend on it.
      _m_skills{{
          EachSkillStatus(db, SkillName::HitPoint, 1),
          EachSkillStatus(db, SkillName::GrowBody, 1),
          EachSkillStatus(db, SkillName::AttackSpd, 1),
          EachSkillStatus(db, SkillName::Anger, 1),
          EachSkillStatus(db, SkillName::CriDmg, 1),
          EachSkillStatus(db, SkillName::BerserkerPool, 1),
          EachSkillStatus(db, SkillName::BerserkerDur, 1),
          EachSkillStatus(db, SkillName::Penetration, 1),
          EachSkillStatus(db, SkillName::Resist, 1),
      }} {}

// Gives no warning on a miss, so LoadSavedSkillSet can test a row and report it in its own words.
// The pointer refers into _m_skills and lives only as long as the controller.
EachSkillStatus* SkillController::Find(SkillName skillName) {
    for (EachSkillStatus& s : _m_skills)
        if (s.TheSkillName() == skillName) return &s;
    return nullptr;
}

const EachSkillStatus* SkillController::Find(SkillName skillName) const {
    for (const EachSkillStatus& s : _m_skills)
        if (s.TheSkillName() == skillName) return &s;
    return nullptr;
}

EachSkillStatus* SkillController::GetSkill(SkillName skillNameToGet) {
    EachSkillStatus* s = Find(skillNameToGet);
    if (!s) Trace::Warning("the skill you are looking for doesn't exists!!!!");
    return s;
}

const EachSkillStatus* SkillController::GetSkill(SkillName skillNameToGet) const {
    const EachSkillStatus* s = Find(skillNameToGet);
    if (!s) Trace::Warning("the skill you are looking for doesn't exists!!!!");
    return s;
}

int SkillController::GetCurSkillLvl(SkillName skillName) const {
    const EachSkillStatus* s = GetSkill(skillName);
    return s ? s->CurLvl() : 0;
}

// Assigns instead of adding, so syncing the same skill again replaces its earlier figure.
void SkillController::SyncStatMonitor(const EachSkillStatus& skillStatusToSync) {
    const std::int64_t f = skillStatusToSync.GetStatFigureOfCurLvl();
    StatMonitor& sm = _m_statMonitor;
    switch (skillStatusToSync.GetStatName()) {
        case StatName::HitPoint: sm.additionalHP = f; break;
        case StatName::AttackPoint:
            sm.attackPoint = f;
            // Base hit points follow the same GrowBody level as the attack point just written.
            sm.baseHP = _db.GetBaseHP(skillStatusToSync.CurLvl());
            break;
        case StatName::AttackSpd: sm.attackSpd = f; break;
        case StatName::Penetration: sm.penetration = f; break;
        case StatName::CriRate: sm.criRate = f; break;
        // One figure fills both ends, so the skill alone has no spread: 150 gives 150 to 150. A
        // block of 20 to 40 merged with AddInto makes that 170 to 190.
        case StatName::CriDmgMin:
            sm.criDmgMin = f;
            sm.criDmgMax = f;
            break;
        case StatName::Resist: sm.resist = f; break;
        case StatName::BerserkerPool: sm.berserkerPool = f; break;
        case StatName::DurBerserker: sm.durBerserker = f; break;
        default: break;  // multipliers, chances and flags come only from the socket blocks
    }
}

void SkillController::InitStatMonitor() {
    for (const EachSkillStatus& s : _m_skills) SyncStatMonitor(s);
}

bool SkillController::UpdateSkillLvl_N_Sync(SkillName skillToUpdate, int lvlOfSkill) {
    EachSkillStatus* s = GetSkill(skillToUpdate);
    if (!s) return false;
    // SetCurLvl runs first and its result is synced, so the figure read belongs to the new level.
    SyncStatMonitor(s->SetCurLvl(lvlOfSkill));
    return true;
}

// The results can be ignored because the constructor creates all nine names used here. No level
// from an earlier opponent survives the load.
void SkillController::LoadNetPlayer(const NetPlayerLevels& levels) {
    UpdateSkillLvl_N_Sync(SkillName::HitPoint, levels.hp);
    UpdateSkillLvl_N_Sync(SkillName::GrowBody, levels.grwB);
    UpdateSkillLvl_N_Sync(SkillName::AttackSpd, levels.aSpd);
    UpdateSkillLvl_N_Sync(SkillName::Anger, levels.anger);
    UpdateSkillLvl_N_Sync(SkillName::CriDmg, levels.cDmg);
    UpdateSkillLvl_N_Sync(SkillName::BerserkerPool, levels.bPool);
    UpdateSkillLvl_N_Sync(SkillName::BerserkerDur, levels.bDur);
    UpdateSkillLvl_N_Sync(SkillName::Penetration, levels.pen);
    UpdateSkillLvl_N_Sync(SkillName::Resist, levels.resi);
}

// Rows store the numeric value of SkillName, so renumbering that enum would make existing saves
// point at other skills.
SkillSetRows SkillController::CreateCurrentSkillSet() const {
    SkillSetRows rows;
    rows.reserve(_m_skills.size());
    for (const EachSkillStatus& s : _m_skills)
        rows.push_back({static_cast<std::int32_t>(s.TheSkillName()), static_cast<std::int32_t>(s.CurLvl())});
    return rows;
}

// A skill without a row keeps its present level, and an empty set succeeds without changing
// anything. If a skill appears twice, the later row wins: levels 5 and then 8 end at 8.
bool SkillController::LoadSavedSkillSet(const SkillSetRows& skills) {
    // Check every row before touching a level, so a refused save leaves the
    // controller exactly as it was.
    for (std::size_t i = 0; i < skills.size(); ++i) {
        if (!Find(static_cast<SkillName>(skills[i][0]))) {
            Trace::Warning("saved skill set refused: row {} names skill {}, which the controller does not hold", i,
                           skills[i][0]);
            return false;
        }
    }
    for (const auto& row : skills) UpdateSkillLvl_N_Sync(static_cast<SkillName>(row[0]), row[1]);
    return true;
}

}  // namespace ew
