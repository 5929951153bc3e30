#pragma once
#include <cstdint>

namespace ew {

// Running totals of one run's fighting, for the simulator's summary and
// balance work; the game's rules never read them.
struct CombatStats {
    std::int64_t hits = 0;          // breaths that landed on an enemy
    std::int64_t damageDealt = 0;   // hit points taken off enemies, ticks included
    std::int64_t kills = 0;  // every enemy the player killed, bosses included
    std::int64_t bossesKilled = 0, bossesFailed = 0;
    std::int64_t berserkerEntries = 0;  // times berserker mode started
    std::int64_t heroTimes = 0;         // boss clocks that reached hero time
    std::int64_t dungeonsEntered = 0;   // story-dungeon entries confirmed on the loader
    std::int64_t dungeonRetries = 0;    // lost dungeon battles fought again for jewels
    std::int64_t arenaWins = 0, arenaLosses = 0;  // arena battles as they ended
};

}  // namespace ew
