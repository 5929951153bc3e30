#pragma once
#include <cstdint>
#include <string>

namespace ew {

// One episode text: "$" separates its pages.
struct TxtDB_Episode {
    std::int32_t epiSubNumber = 0;
    std::string epiTxt;
};

}  // namespace ew
