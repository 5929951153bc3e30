#include "core/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "platform/Trace.h"

namespace ew {

namespace {

// A number as decimal digits: exact for every int64 and for the shortest form
// of every double.
struct Decimal {
    bool negative = false;
    std::string intDigits = "0";  // no leading zeros except a lone "0"
    std::string fracDigits;
};

Decimal FromInt(std::int64_t v) {
    Decimal d;
    d.negative = v < 0;
    // Through unsigned: -INT64_MIN does not fit in int64.
    std::uint64_t mag = d.negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    d.intDigits = std::to_string(mag);
    return d;
}

Decimal FromDouble(double v) {
    Decimal d;
    d.negative = std::signbit(v);
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed);
    std::string s(buf, res.ptr);
    auto dot = s.find('.');
    d.intDigits = s.substr(0, dot);
    if (dot != std::string::npos) d.fracDigits = s.substr(dot + 1);
    while (!d.fracDigits.empty() && d.fracDigits.back() == '0') d.fracDigits.pop_back();
    return d;
}

bool IsZero(const Decimal& d) {
    return d.intDigits.find_first_not_of('0') == std::string::npos &&
           d.fracDigits.find_first_not_of('0') == std::string::npos;
}

// Keeps `decimals` fraction digits, rounding the magnitude half up (which is
// half away from zero for the signed number), then pads to exactly `decimals`.
void RoundTo(Decimal& d, int decimals) {
    const auto k = static_cast<std::size_t>(decimals < 0 ? 0 : decimals);
    if (d.fracDigits.size() > k) {
        bool up = d.fracDigits[k] >= '5';
        d.fracDigits.resize(k);
        if (up) {
            std::string all = d.intDigits + d.fracDigits;
            std::size_t i = all.size();
            while (i > 0) {
                --i;
                if (all[i] == '9') {
                    all[i] = '0';
                } else {
                    ++all[i];
                    break;
                }
                if (i == 0) all.insert(all.begin(), '1');
            }
            const std::size_t intLen = all.size() - k;
            d.intDigits = all.substr(0, intLen);
            d.fracDigits = all.substr(intLen);
        }
    }
    d.fracDigits.resize(k, '0');
    auto first = d.intDigits.find_first_not_of('0');
    d.intDigits = first == std::string::npos ? "0" : d.intDigits.substr(first);
    // A value that rounds to nothing has no sign on screen: "-0" would read as a loss.
    if (IsZero(d)) d.negative = false;
}

std::string Group(const std::string& digits) {
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string Standard(Decimal d, int decimals, bool grouping) {
    RoundTo(d, decimals);
    std::string out = d.negative ? "-" : "";
    out += grouping ? Group(d.intDigits) : d.intDigits;
    if (decimals > 0) out += "." + d.fracDigits;
    return out;
}

std::string NonFinite(double v) {
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-Infinity" : "Infinity";
}

// One section of a custom pattern.
struct Section {
    std::string prefix, suffix;
    bool grouping = false;
    int minInt = 0;
    int minFrac = 0, maxFrac = 0;
};

Section ParseSection(std::string_view s) {
    Section sec;
    bool seenPlaceholder = false, afterDot = false;
    std::string pendingLiteral;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '\\' && i + 1 < s.size()) {
            pendingLiteral += s[++i];
        } else if (c == '\'' || c == '"') {
            auto end = s.find(c, i + 1);
            if (end == std::string_view::npos) end = s.size();
            pendingLiteral += s.substr(i + 1, end - i - 1);
            i = end;
        } else if (c == '0' || c == '#') {
            if (!seenPlaceholder) sec.prefix = pendingLiteral;
            else sec.suffix += pendingLiteral;  // text between placeholders goes after the number
            pendingLiteral.clear();
            seenPlaceholder = true;
            if (afterDot) {
                ++sec.maxFrac;
                if (c == '0') sec.minFrac = sec.maxFrac;
            } else if (c == '0') {
                ++sec.minInt;
            }
        } else if (c == ',' && seenPlaceholder && !afterDot) {
            sec.grouping = true;
        } else if (c == '.' && !afterDot) {
            afterDot = true;
            if (!seenPlaceholder) {
                sec.prefix = pendingLiteral;
                pendingLiteral.clear();
                seenPlaceholder = true;
            }
        } else {
            pendingLiteral += c;
        }
    }
    if (seenPlaceholder) sec.suffix += pendingLiteral;
    else sec.prefix = pendingLiteral;
    return sec;
}

std::string ApplySection(const Section& sec, Decimal d) {
    RoundTo(d, sec.maxFrac);
    while (static_cast<int>(d.fracDigits.size()) > sec.minFrac && d.fracDigits.back() == '0') d.fracDigits.pop_back();
    std::string intPart = d.intDigits == "0" ? "" : d.intDigits;
    if (static_cast<int>(intPart.size()) < sec.minInt)
        intPart.insert(0, static_cast<std::size_t>(sec.minInt) - intPart.size(), '0');
    std::string out = sec.prefix;
    out += sec.grouping ? Group(intPart) : intPart;
    if (!d.fracDigits.empty()) out += "." + d.fracDigits;
    out += sec.suffix;
    return out;
}

std::vector<std::string_view> SplitSections(std::string_view pattern) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\\') {
            ++i;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            out.push_back(pattern.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(pattern.substr(start));
    if (out.size() > 3) out.resize(3);
    return out;
}

std::string CustomOf(Decimal d, std::string_view pattern) {
    auto parts = SplitSections(pattern);
    const Section positive = ParseSection(parts[0]);
    const bool hasNegative = parts.size() >= 2 && !parts[1].empty();
    const bool hasZero = parts.size() >= 3 && !parts[2].empty();
    const Section negative = hasNegative ? ParseSection(parts[1]) : positive;
    const Section& own = d.negative ? negative : positive;

    Decimal rounded = d;
    RoundTo(rounded, own.maxFrac);
    if (IsZero(rounded)) {
        if (hasZero) return ApplySection(ParseSection(parts[2]), rounded);
        return ApplySection(positive, rounded);
    }
    if (!d.negative) return ApplySection(positive, d);
    d.negative = false;
    if (hasNegative) return ApplySection(negative, d);
    std::string out = ApplySection(positive, d);
    if (!positive.prefix.empty() && positive.prefix.front() == '+' && !out.empty()) {
        out.front() = '-';
        return out;
    }
    // Built anew rather than inserted at the front: GCC 12 at -O2 misreads the
    // insert as an overlapping copy.
    return std::string("-") + out;
}

// "N0", "F12", "D": a letter with at most two digits. Anything else is custom.
bool ParseStandard(std::string_view spec, char& letter, int& digits) {
    if (spec.empty() || spec.size() > 3) return false;
    char c = spec[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    digits = -1;
    if (spec.size() > 1) {
        int n = 0;
        for (char ch : spec.substr(1)) {
            if (ch < '0' || ch > '9') return false;
            n = n * 10 + (ch - '0');
        }
        digits = n;
    }
    letter = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
    return true;
}

}  // namespace

std::string NumberFormat::N(std::int64_t v, int decimals) { return Standard(FromInt(v), decimals, true); }
std::string NumberFormat::N(double v, int decimals) {
    return std::isfinite(v) ? Standard(FromDouble(v), decimals, true) : NonFinite(v);
}
std::string NumberFormat::F(std::int64_t v, int decimals) { return Standard(FromInt(v), decimals, false); }
std::string NumberFormat::F(double v, int decimals) {
    return std::isfinite(v) ? Standard(FromDouble(v), decimals, false) : NonFinite(v);
}
std::string NumberFormat::Custom(std::int64_t v, std::string_view pattern) { return CustomOf(FromInt(v), pattern); }
std::string NumberFormat::Custom(double v, std::string_view pattern) {
    return std::isfinite(v) ? CustomOf(FromDouble(v), pattern) : NonFinite(v);
}
std::string NumberFormat::Default(std::int64_t v) { return std::to_string(v); }

std::string NumberFormat::Default(double v) {
    if (!std::isfinite(v)) return NonFinite(v);
    if (v == 0) return "0";
    const double mag = std::fabs(v);
    char buf[64];
    // Very large and very small values in exponent form, as long figures would not fit a label.
    const bool scientific = mag >= 1e15 || mag < 1e-5;
    auto res = std::to_chars(buf, buf + sizeof buf, v, scientific ? std::chars_format::scientific : std::chars_format::fixed);
    if (res.ec != std::errc()) return fmt::format("{}", v);
    std::string s(buf, res.ptr);
    for (auto& c : s)
        if (c == 'e') c = 'E';
    return s;
}

std::string NumberFormat::MillisAsSeconds(std::int64_t ms) {
    Decimal d = FromInt(ms);
    // Shift the decimal point three places left, exactly.
    std::string digits = d.intDigits;
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    d.intDigits = digits.substr(0, digits.size() - 3);
    d.fracDigits = digits.substr(digits.size() - 3);
    while (!d.fracDigits.empty() && d.fracDigits.back() == '0') d.fracDigits.pop_back();
    std::string out = d.negative ? "-" : "";
    out += d.intDigits;
    if (!d.fracDigits.empty()) out += "." + d.fracDigits;
    return out;
}

std::string NumberFormat::FormatOne(const Arg& arg, std::string_view spec) {
    if (const auto* s = std::get_if<std::string>(&arg)) return *s;
    const auto* i = std::get_if<std::int64_t>(&arg);
    const double dv = i ? 0.0 : std::get<double>(arg);
    if (spec.empty()) return i ? Default(*i) : Default(dv);
    char letter = 0;
    int digits = -1;
    if (ParseStandard(spec, letter, digits)) {
        switch (letter) {
        case 'N': return i ? N(*i, digits < 0 ? 2 : digits) : N(dv, digits < 0 ? 2 : digits);
        case 'F': return i ? F(*i, digits < 0 ? 2 : digits) : F(dv, digits < 0 ? 2 : digits);
        case 'D':
            if (i) {
                Decimal d = FromInt(*i);
                if (digits > 0 && static_cast<int>(d.intDigits.size()) < digits)
                    d.intDigits.insert(0, static_cast<std::size_t>(digits) - d.intDigits.size(), '0');
                return (d.negative ? "-" : "") + d.intDigits;
            }
            break;
        default: break;
        }
        Trace::Warning("NumberFormat: format \"{}\" is not supported, shown without it", spec);
        return i ? Default(*i) : Default(dv);
    }
    return i ? Custom(*i, spec) : Custom(dv, spec);
}

std::string NumberFormat::Format(std::string_view format, std::initializer_list<Arg> args) {
    std::string out;
    // A short result stays in the string itself; only a long format is worth a buffer.
    if (format.size() > 15) out.reserve(format.size() + 16);
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') ++i;
            out += '}';
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        const auto close = format.find('}', i);
        std::string_view inner = close == std::string_view::npos ? format.substr(i + 1) : format.substr(i + 1, close - i - 1);
        const auto colon = inner.find(':');
        std::string_view indexText = inner.substr(0, colon);
        std::string_view spec = colon == std::string_view::npos ? std::string_view{} : inner.substr(colon + 1);
        std::size_t index = 0;
        auto [p, ec] = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
        const bool ok = close != std::string_view::npos && ec == std::errc() && p == indexText.data() + indexText.size() &&
                        !indexText.empty() && index < args.size();
        if (!ok) {
            Trace::Warning("NumberFormat: placeholder \"{{{}\" has no argument in \"{}\"", inner, format);
            if (close == std::string_view::npos) {
                out += format.substr(i);
                break;
            }
            out += format.substr(i, close - i + 1);
            i = close;
            continue;
        }
        out += FormatOne(*(args.begin() + index), spec);
        i = close;
    }
    return out;
}

}  // namespace ew
