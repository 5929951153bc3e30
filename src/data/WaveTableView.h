#pragma once
#include <string>

namespace ew {

class WaveDB;

// Every field wave for the designers, as columns
// wave, monster, quota, coins, normal_hp, boss_hp:
// - quota is the number of monsters to kill before the boss outside
//   fast-forward mode;
// - coins are the coins of one kill, boss_hp the health of the wave's boss
//   (monster boss and dragon boss alike).
// Waves 1..500 are the normal run, 501..5500 the hard run.
// csv: comma-separated with a header row; otherwise an aligned text table.
std::string FormatWaveTable(const WaveDB& db, bool csv);

}  // namespace ew
