/*
 * Formats a count as short Korean text by picking the largest unit that fits and appending the
 * result to a string; LongToShortString wraps the appending form with an empty string.
 */
#include "data/NumConversionUtil.h"

#include <fmt/format.h>

#include <iterator>
#include <utility>

namespace ew {

namespace {
template <typename... T>
void Put(std::string& out, fmt::format_string<T...> f, T&&... args) {
    fmt::format_to(std::back_inserter(out), f, std::forward<T>(args)...);
}
}  // namespace

std::string NumConversionUtil::LongToShortString(std::int64_t numToConvert) {
    std::string out;
    AppendShortString(out, numToConvert);
    return out;
}

void NumConversionUtil::AppendShortString(std::string& out, std::int64_t numToConvert) {
    constexpr std::int64_t kMan = 10'000;
    constexpr std::int64_t kEok = 100'000'000;
    constexpr std::int64_t kJo = 1'000'000'000'000;

    // Negative numbers are printed as they are, never negated, so INT64_MIN is safe.
    const std::int64_t n = numToConvert;
    // Every negative number leaves here, so the divisions below see only values of at least 10000.
    if (n < kMan) return Put(out, "{}", n);
    if (n < kEok) {
        if (n % kMan == 0) return Put(out, "{}만", n / kMan);
        // The remainder is shown in full, hence no dots: 12345 gives "1만2345".
        return Put(out, "{}만{}", n / kMan, n % kMan);
    }
    if (n < kJo) {
        if (n % kEok == 0) return Put(out, "{}억", n / kEok);
        // 123456789 gives 1 and 23456789 / 10000 = 2345, so "1억2345만..".
        return Put(out, "{}억{}만..", n / kEok, (n % kEok) / kMan);
    }
    if (n % kJo == 0) return Put(out, "{}조", n / kJo);
    return Put(out, "{}조{}억..", n / kJo, (n % kJo) / kEok);
}

}  // namespace ew
