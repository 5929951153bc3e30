#pragma once
#include <string>
#include <vector>

#include "game/BalanceSweep.h"

namespace ew {

// The balance sweep as a picture: wave and GrowBody level over game hours, the
// median across seeds as a line and the spread (10th to 90th percentile, and
// the extremes) as bands behind it.
class ProgressionPlot {
public:
    // Reads a sweep's CSV (its header names the columns); empty, with `error`
    // set, when the text is not one.
    static std::vector<BalanceSweep::Row> ReadCsv(const std::string& text, std::string* error);
    static bool WritePng(const std::vector<BalanceSweep::Row>& rows, const std::string& path, std::string* error);
};

}  // namespace ew
