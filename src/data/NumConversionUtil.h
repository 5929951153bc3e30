#pragma once
#include <cstdint>
#include <string>

namespace ew {

// Short Korean form of large counts (coins, prices, stats) for on-screen text.
struct NumConversionUtil {
    // At most the two largest of the units 만 (10^4), 억 (10^8) and 조 (10^12);
    // a remainder that does not fit is marked with "..". Negative numbers and
    // numbers below 10000 are plain decimals.
    static std::string LongToShortString(std::int64_t numToConvert);
    // The same text written at the end of `out`.
    static void AppendShortString(std::string& out, std::int64_t numToConvert);
};

}  // namespace ew
