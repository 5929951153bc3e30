/*
 * Answers wave lookups with fixed values by unit type: wave number and mode are ignored, so a
 * collectable field boss has 2157 everywhere.
 */
#include "waves/WaveDB.h"

namespace ew {

std::int64_t WaveDB::GetFieldFullHP(int, UnitType unitType, bool) const {
    switch (unitType) {
        case UnitType::Mob_Normal: return 431;
        case UnitType::Mob_Boss_Normal:
        case UnitType::Mob_Boss_Collectable: return 2157;
        default: return 9999999;
    }
}

std::int64_t WaveDB::GetDungeonFullHP(int) const { return 999999; }

CharSkinName WaveDB::GetFieldMonster(int) const { return CharSkinName::Slime; }

}  // namespace ew
