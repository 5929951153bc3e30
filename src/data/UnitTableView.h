#pragma once
#include <string>

namespace ew {

class UnitDB;

// Every unit record, one row each, for balance designers (who read and plot
// these: keep the columns stable). CSV with a header row, or an aligned table.
std::string FormatUnitTable(const UnitDB& db, bool csv);

}  // namespace ew
