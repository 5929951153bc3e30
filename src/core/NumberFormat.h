#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace ew {

// The number formats of the game's texts, written the way the designers write
// them: "{0:N0}", "{1:+###,###,##0}", "{2:F1}". Rounding is half away from
// zero everywhere. Floating values are rounded from their shortest decimal
// form, so 0.15 rounds to 0.2 and 2.25 to 2.3, as a reader of the number
// expects, not from the binary fraction just below it.
struct NumberFormat {
    // Text arguments are views: they are read during the call only, so a
    // caller's kept buffer (or a temporary of the same expression) serves.
    using Arg = std::variant<std::int64_t, double, std::string_view>;

    // "N<k>": "," digit grouping, k decimals.
    static std::string N(std::int64_t v, int decimals = 0);
    static std::string N(double v, int decimals = 0);
    // "F<k>": no grouping, k decimals.
    static std::string F(std::int64_t v, int decimals);
    static std::string F(double v, int decimals);
    // A custom pattern of up to three ';'-separated sections (positive;
    // negative;zero) built from '0', '#', ',' and '.' with literal text around
    // them. With a single section a negative number takes a '-' in place of a
    // leading '+' literal (or in front), so "+#" never shows "-+5".
    static std::string Custom(std::int64_t v, std::string_view pattern);
    static std::string Custom(double v, std::string_view pattern);
    // Without a format: integers in plain decimal, floating values in their
    // shortest round-trip form.
    static std::string Default(std::int64_t v);
    static std::string Default(double v);
    // Milliseconds as seconds without a binary detour: 3100 gives "3.1", 5000 "5".
    static std::string MillisAsSeconds(std::int64_t ms);

    // Fills "{index}" and "{index:format}" placeholders; "{{" and "}}" are
    // literal braces. A placeholder that names a missing argument or is not
    // closed is kept as written and logged, so a broken text is visible but
    // never crashes the screen.
    static std::string Format(std::string_view format, std::initializer_list<Arg> args);
    // One argument with one format spec ("N0", "F1", a custom pattern, or empty).
    static std::string FormatOne(const Arg& arg, std::string_view spec);

    // The same texts written at the end of `out`. A text rewritten into a
    // string that keeps its capacity allocates nothing once the formatter's
    // own working numbers have grown to that size (they are kept per thread).
    static void AppendFormat(std::string& out, std::string_view format, std::initializer_list<Arg> args);
    static void AppendOne(std::string& out, const Arg& arg, std::string_view spec);
    static void AppendMillisAsSeconds(std::string& out, std::int64_t ms);
};

}  // namespace ew
