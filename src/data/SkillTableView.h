#pragma once
#include <string>

namespace ew {

class SkillDB;

// Every level of every skill for the designers, as columns
// skill, level, price, price_text, stat (in CSV the level is two columns,
// level_from and level_to, equal but on the continuation row):
// - price is the price of the next level and price_text its short on-screen
//   form; both are empty at the maximum level;
// - stat is the raw stat value at that level (in the stat's own unit, e.g.
//   milliseconds for the berserker duration).
// Infinite skills list levels 1..100 and then one row for levels 101 to 100000
// ("101..100000" in the text table) with the other cells empty: the same rule
// goes on to the maximum.
// csv: comma-separated with a header row; otherwise an aligned text table.
std::string FormatSkillTable(const SkillDB& db, bool csv);

}  // namespace ew
