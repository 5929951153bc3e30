/*
 * Turns argument text into numbers with std::from_chars, which ignores the locale and reports
 * errors without throwing. The readers return nullopt for refused text, and the two refusal
 * builders word the matching message from the same bounds.
 */
#include "NumberArg.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

namespace ew {
namespace {

template <typename T>
std::optional<T> ParseWhole(std::string_view text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses leftovers: "12abc" stops after 12. A number too big for T sets ec.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<double> NumberArg::Real(std::string_view text, double min, double max) {
    double value = 0;
    // Only the plain decimal forms: from_chars takes neither hex nor a sign of '+'.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // from_chars accepts "nan" and "inf". NaN fails neither comparison, so isfinite has to catch
    // it.
    if (!std::isfinite(value) || value < min || value > max) return std::nullopt;
    return value;
}

std::optional<std::int64_t> NumberArg::Whole(std::string_view text, std::int64_t min, std::int64_t max) {
    auto value = ParseWhole<std::int64_t>(text);
    if (!value || *value < min || *value > max) return std::nullopt;
    return value;
}

// For an unsigned type from_chars takes no minus sign, so "-1" is refused rather than wrapped.
std::optional<std::uint64_t> NumberArg::Unsigned(std::string_view text) { return ParseWhole<std::uint64_t>(text); }

std::string NumberArg::RealRefusal(std::string_view text, double min, double max) {
    return fmt::format("'{}' is not a number from {} to {}", text, min, max);
}

std::string NumberArg::WholeRefusal(std::string_view text, std::int64_t min, std::int64_t max) {
    return fmt::format("'{}' is not a whole number from {} to {}", text, min, max);
}

}  // namespace ew
