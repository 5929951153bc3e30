#pragma once
// Numbers on the command line are read whole and strictly: decimal only, no
// trailing text, finite, inside the range the option allows. nan, inf and
// 1e300 never reach the game, where they would mean 0, never end or overflow.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ew {

class NumberArg {
public:
    static std::optional<double> Real(std::string_view text, double min, double max);
    static std::optional<std::int64_t> Whole(std::string_view text, std::int64_t min, std::int64_t max);
    static std::optional<std::uint64_t> Unsigned(std::string_view text);

    // "'nan' is not a number from 0 to 1000000": the error text of a refused value.
    static std::string RealRefusal(std::string_view text, double min, double max);
    static std::string WholeRefusal(std::string_view text, std::int64_t min, std::int64_t max);
};

}  // namespace ew
