/*
 * Exercises number-to-text formatting through direct calls, custom patterns and indexed
 * placeholders, comparing exact strings. The tables send one value through several entry points,
 * so a rounding or sign rule that differs between them shows up. Later tests cover pattern
 * sections, milliseconds shown as seconds, malformed placeholders and appending into a reused
 * buffer. The append test uses Format's own result as its reference, after first checking that
 * result against a fixed text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "core/NumberFormat.h"

namespace ew {
namespace {

struct IntCase {
    std::int64_t v;
    const char* n0;
    const char* signedGrouped;  // "+###,###,##0"
};

TEST(NumberFormat, IntegersGroupAndSignAcrossTheWholeRange) {
    // 2^53 is the last point up to which a double holds each integer exactly, so the larger rows
    // fail if integers are routed through double. The minimum has no positive counterpart in 64
    // bits, so negating it before printing would overflow.
    const IntCase cases[] = {
        {0, "0", "+0"},
        {7, "7", "+7"},
        {999, "999", "+999"},
        {1000, "1,000", "+1,000"},
        {-1234567, "-1,234,567", "-1,234,567"},
        {9007199254740992, "9,007,199,254,740,992", "+9,007,199,254,740,992"},  // 2^53
        {std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807", "+9,223,372,036,854,775,807"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808", "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(NumberFormat::N(c.v), c.n0);
        EXPECT_EQ(NumberFormat::Custom(c.v, "+###,###,##0"), c.signedGrouped);
        // The same value goes through a placeholder and must match the direct N call, which keeps
        // the two routes in step.
        EXPECT_EQ(NumberFormat::Format("{0:N0}", {c.v}), c.n0);
    }
}

struct DoubleCase {
    double v;
    const char* f1;
    const char* n0;
    const char* signedGrouped;
};

TEST(NumberFormat, FloatingValuesRoundHalfAwayFromZeroFromTheirDecimalForm) {
    // Rounding works on the decimal digits, not the stored binary value, so 0.15 gives 0.2. A
    // carry may add a digit: 999.96 becomes 1000.0 with F, which does not group, and 1,000 with N.
    // A value that rounds to zero takes the sign of zero, hence "+0" for -0.04.
    const DoubleCase cases[] = {
        {0.0, "0.0", "0", "+0"},
        {0.05, "0.1", "0", "+0"},
        {0.04, "0.0", "0", "+0"},
        {-0.04, "0.0", "0", "+0"},  // no "-0.0": nothing was lost
        {0.15, "0.2", "0", "+0"},  // its binary value lies just below 0.15
        {2.25, "2.3", "2", "+2"},
        {2.5, "2.5", "3", "+3"},
        {-2.5, "-2.5", "-3", "-3"},
        {9.95, "10.0", "10", "+10"},
        {999.96, "1000.0", "1,000", "+1,000"},
        {1e15, "1000000000000000.0", "1,000,000,000,000,000", "+1,000,000,000,000,000"},
        {-1234567.45, "-1234567.5", "-1,234,567", "-1,234,567"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(NumberFormat::F(c.v, 1), c.f1);
        EXPECT_EQ(NumberFormat::N(c.v, 0), c.n0);
        EXPECT_EQ(NumberFormat::Custom(c.v, "+###,###,##0"), c.signedGrouped);
    }
    // An integer argument still gets the requested decimals, filled with zeros.
    EXPECT_EQ(NumberFormat::F(std::int64_t{3}, 1), "3.0");
    EXPECT_EQ(NumberFormat::N(1234.5, 2), "1,234.50");
}

TEST(NumberFormat, SectionsPickPositiveNegativeAndZero) {
    // The sections are positive, negative and zero, in that order. The zero section here carries a
    // literal minus, so "-0" proves that this section was chosen.
    const char* pattern = "+###,###,##0;-###,###,##0;-0";
    EXPECT_EQ(NumberFormat::Custom(std::int64_t{50}, pattern), "+50");
    EXPECT_EQ(NumberFormat::Custom(std::int64_t{-1250}, pattern), "-1,250");
    EXPECT_EQ(NumberFormat::Custom(std::int64_t{0}, pattern), "-0");
    // A value that rounds to zero is formatted by the zero section.
    EXPECT_EQ(NumberFormat::Custom(0.3, pattern), "-0");
    // '#' prints no digit for a zero, so a pattern without any '0' yields an empty string.
    EXPECT_EQ(NumberFormat::Custom(std::int64_t{0}, "###"), "");
    // Quoted parts are copied without their quotes: 'x', the digit 5 and ' 회' join to "x5 회".
    EXPECT_EQ(NumberFormat::Custom(std::int64_t{5}, "'x'#' 회'"), "x5 회");
    // '0' forces a decimal digit and '#' drops a trailing zero, so 1.5 gives 1.50 here and 1.5 on
    // the next line.
    EXPECT_EQ(NumberFormat::Custom(1.5, "0.00"), "1.50");
    EXPECT_EQ(NumberFormat::Custom(1.5, "0.##"), "1.5");
}

TEST(NumberFormat, MillisecondsReadAsExactSeconds) {
    EXPECT_EQ(NumberFormat::MillisAsSeconds(3100), "3.1");
    EXPECT_EQ(NumberFormat::MillisAsSeconds(100), "0.1");
    EXPECT_EQ(NumberFormat::MillisAsSeconds(5000), "5");
    EXPECT_EQ(NumberFormat::MillisAsSeconds(0), "0");
    EXPECT_EQ(NumberFormat::MillisAsSeconds(-250), "-0.25");
    EXPECT_EQ(NumberFormat::MillisAsSeconds(7), "0.007");
    EXPECT_EQ(NumberFormat::Default(0.1), "0.1");
    // The default form switches to an exponent at this size, whereas F and N write 1e15 out in
    // full.
    EXPECT_EQ(NumberFormat::Default(1e15), "1E+15");
}

TEST(NumberFormat, PlaceholdersFillByIndexWithTheirFormats) {
    EXPECT_EQ(NumberFormat::Format("{0}레벨(공격력)", {std::int64_t{12}}), "12레벨(공격력)");
    // Placeholders are looked up by index, not by position: {1:F1} comes first and takes 3.05,
    // giving 3.1, then {0:F1} turns 0.25 into 0.3.
    EXPECT_EQ(NumberFormat::Format("{1:F1}초 +{0:F1}초 {2}", {0.25, 3.05, std::string("끝")}), "3.1초 +0.3초 끝");
    // Doubled braces are literal ones, so the outer pairs collapse to one brace each around the
    // filled {0}.
    EXPECT_EQ(NumberFormat::Format("{{{0}}}", {std::int64_t{1}}), "{1}");
}

TEST(NumberFormat, BrokenPlaceholdersStayVisible) {
    EXPECT_EQ(NumberFormat::Format("a {1} b", {std::int64_t{1}}), "a {1} b");
    EXPECT_EQ(NumberFormat::Format("a {x:N0} b {0", {std::int64_t{1}}), "a {x:N0} b {0");
    EXPECT_EQ(NumberFormat::Format("{0:X4}", {std::int64_t{255}}), "255");  // an unsupported format is dropped
}

// Written after text already in the buffer, and into a buffer reused from a
// longer text, a placeholder comes out as Format writes it: the sign that takes
// the place of a leading '+' lands on the number, not on the text before it.
TEST(NumberFormat, AppendingAfterOtherTextWritesWhatFormatWrites) {
    struct Case {
        const char* format;
        NumberFormat::Arg arg;
        const char* text;
    };
    // In D5 the five digits do not count the sign, so -42 has six characters. With "#.##", 9.999
    // rounds up to 10.00 and loses both the zeros and the point.
    const Case cases[] = {
        {"{0:+###,###,##0}회", std::int64_t{-5}, "-5회"},
        {"{0:+###,###,##0}회", std::int64_t{1234567}, "+1,234,567회"},
        {"{0:###,###,##0}%", std::int64_t{-42}, "-42%"},
        {"{0:+###,###,##0;-###,###,##0;-0}", std::int64_t{0}, "-0"},
        {"{0:F1}초", 2.25, "2.3초"},
        {"{0:N2}", -0.004, "0.00"},
        {"{0:#.##}", 9.999, "10"},
        {"{0:D5}", std::int64_t{-42}, "-00042"},
        {"{0}", std::string_view("만랩"), "만랩"},
    };
    std::string out = "a much longer text than any of the results, left from an earlier write";
    for (const Case& c : cases) {
        const std::string alone = NumberFormat::Format(c.format, {c.arg});
        EXPECT_EQ(alone, c.text) << c.format;
        out.clear();
        out += "앞 ";
        // The prefix must survive and the rest must equal the text Format produced alone, so the
        // writer has to work from where its own output starts, not from index 0.
        NumberFormat::AppendFormat(out, c.format, {c.arg});
        EXPECT_EQ(out, "앞 " + alone) << c.format;
    }
    out.clear();
    NumberFormat::AppendMillisAsSeconds(out, 3050);
    EXPECT_EQ(out, "3.05");
}

}  // namespace
}  // namespace ew
