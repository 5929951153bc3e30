#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/Enums.h"
#include "data/SkillInfo.h"

namespace ew {

// The nine upgradable skills and the dragon's base hit points by GrowBody level.
// Built once and never changed; every instance owns its own tables, so a test
// can build one without touching the game's.
class SkillDB {
public:
    // Scale of resistance against penetration in the damage formula.
    static constexpr float DMG_REDUCE_RATE = 0.001f;
    static constexpr int MAX_LVL_GROWBODY = 5000;

    // GrowBody levels near the top whose moment of reaching the rank menu reports.
    static constexpr int CHECKPOINT_A_GROWBODY = 4999;
    static constexpr int CHECKPOINT_B_GROWBODY = 4998;
    static constexpr int CHECKPOINT_C_GROWBODY = 4997;
    static constexpr int CHECKPOINT_D_GROWBODY = 4996;
    static constexpr int CHECKPOINT_E_GROWBODY = 4995;
    static constexpr int CHECKPOINT_F_GROWBODY = 4993;
    static constexpr int CHECKPOINT_G_GROWBODY = 4991;
    static constexpr int CHECKPOINT_H_GROWBODY = 4990;
    static constexpr int CHECKPOINT_I_GROWBODY = 4985;
    static constexpr int CHECKPOINT_J_GROWBODY = 4980;
    static constexpr int CHECKPOINT_K_GROWBODY = 4970;
    static constexpr int CHECKPOINT_L_GROWBODY = 4950;
    static constexpr int CHECKPOINT_M_GROWBODY = 4900;
    static constexpr int CHECKPOINT_N_GROWBODY = 4850;

    SkillDB();

    // The record of that skill, or nullptr (Unknown or a value without a skill).
    const SkillInfo* GetSkillInfo(SkillName skillNameToGet) const;
    // Base hit points for GrowBody levels 1..MAX_LVL_GROWBODY; a level outside
    // that range is logged and read as the nearest valid level.
    std::int64_t GetBaseHP(int grwBodyLvl) const;
    // Display name of a stat; "not named" for a stat that has none.
    static std::string_view GetStatNameInKorean(StatName statName);

    // All nine records in table order (GrowBody, Anger, CriDmg, BerserkerPool,
    // BerserkerDur, AttackSpd, HitPoint, Penetration, Resist).
    const std::vector<SkillInfo>& SkillInfos() const { return _skillInfos; }

private:
    std::vector<SkillInfo> _skillInfos;
    std::vector<std::int64_t> _baseHP;
};

}  // namespace ew
