#include "data/NumConversionUtil.h"

#include <fmt/format.h>

namespace ew {

std::string NumConversionUtil::LongToShortString(std::int64_t numToConvert) {
    constexpr std::int64_t kMan = 10'000;
    constexpr std::int64_t kEok = 100'000'000;
    constexpr std::int64_t kJo = 1'000'000'000'000;

    // Negative numbers are printed as they are, never negated, so INT64_MIN is safe.
    const std::int64_t n = numToConvert;
    if (n < kMan) return fmt::format("{}", n);
    if (n < kEok) {
        if (n % kMan == 0) return fmt::format("{}만", n / kMan);
        return fmt::format("{}만{}", n / kMan, n % kMan);
    }
    if (n < kJo) {
        if (n % kEok == 0) return fmt::format("{}억", n / kEok);
        return fmt::format("{}억{}만..", n / kEok, (n % kEok) / kMan);
    }
    if (n % kJo == 0) return fmt::format("{}조", n / kJo);
    return fmt::format("{}조{}억..", n / kJo, (n % kJo) / kEok);
}

}  // namespace ew
