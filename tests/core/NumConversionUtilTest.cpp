/*
 * Pins the shortening of integers into Korean units of 10^4 (만), 10^8 (억) and 10^12 (조), from zero
 * to both ends of the 64-bit range.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "data/NumConversionUtil.h"

namespace ew {
namespace {

TEST(NumConversionUtilTest, LongToShortString) {
    struct Case {
        std::int64_t n;
        const char* text;
    };
    // At most two units are shown, unpadded, and a cut remainder becomes "..": 123456789 is 1억,
    // 2345만 and a dropped 6789. A zero second unit still prints when something is cut, as in
    // 1억0만.. for 100000001.
    const Case cases[] = {
        {0, "0"},
        {-5, "-5"},
        {-123456789, "-123456789"},  // negatives are never shortened
        {9999, "9999"},
        {10000, "1만"},
        {10001, "1만1"},
        {12345, "1만2345"},
        {99999999, "9999만9999"},
        {100000000, "1억"},
        {100000001, "1억0만.."},
        {123456789, "1억2345만.."},
        {999999999999, "9999억9999만.."},
        {1000000000000, "1조"},
        {1234567890123, "1조2345억.."},
        {5000000000000, "5조"},
        {10000000000000000, "10000조"},
        {std::numeric_limits<std::int64_t>::max(), "9223372조368억.."},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumConversionUtil::LongToShortString(c.n), c.text) << c.n;
}

}  // namespace
}  // namespace ew
