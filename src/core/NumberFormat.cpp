/*
 * Turns numbers into display text by holding them as decimal digit strings, so that rounding,
 * grouping and padding work on digits and not on floating-point values. AppendFormat copies plain
 * text and hands each placeholder to AppendOne, which picks the default form, a letter format or a
 * custom pattern. Outside the default form, a number is loaded into the thread's scratch Decimal,
 * reshaped there in place and appended to the caller's string. The next number overwrites that
 * scratch, so no reference to it may be kept between two calls.
 */
#include "core/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <iterator>

#include "platform/Trace.h"

namespace ew {

namespace {

// A number as decimal digits: exact for every int64 and for the shortest form
// of every double. The formatter's working numbers are kept per thread and
// rewritten in place, so a text written again allocates nothing once they
// have grown to its size.
struct Decimal {
    bool negative = false;
    std::string intDigits = "0";  // no leading zeros except a lone "0"
    std::string fracDigits;
};

void SetInt(Decimal& d, std::int64_t v) {
    d.negative = v < 0;
    // Through unsigned: -INT64_MIN does not fit in int64.
    std::uint64_t mag = d.negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    // The largest magnitude, 9223372036854775808, has 19 digits, so the conversion cannot run out
    // of room.
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, mag);
    d.intDigits.assign(buf, res.ptr);
    d.fracDigits.clear();
}

void SetDouble(Decimal& d, double v) {
    // signbit is also true for -0.0, which a test for v < 0 would miss; RoundTo later drops the
    // sign of any zero.
    d.negative = std::signbit(v);
    // Fixed notation is long at both ends: the largest double has 309 integer digits, and the
    // tiniest need about 324 places after the point. 400 characters hold either, which is why the
    // result is not checked.
    char buf[400];
    // Without a precision, to_chars gives the shortest digits that read back as the same double.
    // So 1.005 arrives as "1.005" and rounds to 1.01 at two decimals, although the binary value
    // lies slightly below it.
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed);
    const std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));
    auto dot = s.find('.');
    d.intDigits.assign(s.substr(0, dot));
    if (dot != std::string_view::npos) d.fracDigits.assign(s.substr(dot + 1));
    else d.fracDigits.clear();
    while (!d.fracDigits.empty() && d.fracDigits.back() == '0') d.fracDigits.pop_back();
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
        // The first dropped digit alone decides, as digits behind it cannot turn a 4 into a half
        // or a 5 into less than one.
        bool up = d.fracDigits[k] >= '5';
        d.fracDigits.resize(k);
        // The carry runs through the kept fraction digits, then the integer ones.
        for (std::size_t i = k; up && i > 0; --i) {
            char& c = d.fracDigits[i - 1];
            if (c == '9') {
                c = '0';
            } else {
                ++c;
                up = false;
            }
        }
        for (std::size_t i = d.intDigits.size(); up && i > 0; --i) {
            char& c = d.intDigits[i - 1];
            if (c == '9') {
                c = '0';
            } else {
                ++c;
                up = false;
            }
        }
        // The carry ran out of digits, so the number grows by one place. 9.99 at one decimal: the
        // kept 9 becomes 0, the integer 9 becomes 0, and the new 1 in front gives 10.0.
        if (up) d.intDigits.insert(d.intDigits.begin(), '1');
    }
    d.fracDigits.resize(k, '0');
    auto first = d.intDigits.find_first_not_of('0');
    if (first == std::string::npos) d.intDigits.assign(1, '0');
    else d.intDigits.erase(0, first);
    // A value that rounds to nothing has no sign on screen: "-0" would read as a loss.
    if (IsZero(d)) d.negative = false;
}

void AppendGrouped(std::string& out, std::string_view digits) {
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three. In 1234567
        // that is with six and with three left, giving 1,234,567; i > 0 prevents a leading comma
        // for 123456.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
}

void AppendStandard(std::string& out, Decimal& d, int decimals, bool grouping) {
    // Rounding comes before the sign is written, because it may clear it: -0.004 at two decimals
    // prints 0.00. The caller's Decimal is changed by this.
    RoundTo(d, decimals);
    if (d.negative) out += '-';
    if (grouping) AppendGrouped(out, d.intDigits);
    else out += d.intDigits;
    if (decimals > 0) {
        out += '.';
        out += d.fracDigits;
    }
}

void AppendNonFinite(std::string& out, double v) {
    if (std::isnan(v)) out += "NaN";
    else out += v < 0 ? "-Infinity" : "Infinity";
}

// One section of a custom pattern.
struct Section {
    std::string prefix, suffix;
    bool grouping = false;
    int minInt = 0;
    // maxFrac sets where the number is rounded; minFrac is how many fraction digits stay even when
    // they are trailing zeros.
    int minFrac = 0, maxFrac = 0;
};

// A custom pattern needs the number, its rounded copy and up to three sections at the same time,
// so each has a slot of its own. literal belongs to ParseSection and intPart to AppendSection
// while they run; a helper called from either must not use the same slot.
struct Scratch {
    Decimal number, rounded;
    Section positive, negative, zero;
    std::string literal, intPart;
};

Scratch& Work() {
    thread_local Scratch scratch;
    return scratch;
}

// Reads one section of a pattern. "#,##0.0#" gives grouping, one minimum integer digit, and one to
// two fraction digits. The section is reused from earlier calls, so every field is reset first.
void ParseSection(Section& sec, std::string_view s) {
    sec.prefix.clear();
    sec.suffix.clear();
    sec.grouping = false;
    sec.minInt = sec.minFrac = sec.maxFrac = 0;
    bool seenPlaceholder = false, afterDot = false;
    std::string& pendingLiteral = Work().literal;
    pendingLiteral.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        // An escaped character is taken as text even if it is a placeholder, so "\#0" shows 5 as
        // "#5". A backslash at the very end has nothing to escape and is itself text.
        if (c == '\\' && i + 1 < s.size()) {
            pendingLiteral += s[++i];
        } else if (c == '\'' || c == '"') {
            auto end = s.find(c, i + 1);
            // An unclosed quote runs to the end of the section.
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
                // A later 0 makes all fraction places before it mandatory too: "0.#0" keeps two
                // digits.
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
}

// Writes the magnitude only; a minus is up to the caller. It rounds and trims d in place, so d no
// longer holds the full number afterwards.
void AppendSection(std::string& out, const Section& sec, Decimal& d) {
    RoundTo(d, sec.maxFrac);
    while (static_cast<int>(d.fracDigits.size()) > sec.minFrac && d.fracDigits.back() == '0') d.fracDigits.pop_back();
    std::string& intPart = Work().intPart;
    intPart.clear();
    // A zero integer part starts out empty and comes back only through minInt: 0.5 is ".5" under
    // "#.#" and "0.5" under "0.#", and 0 under "#" leaves no digit at all.
    if (d.intDigits != "0") intPart = d.intDigits;
    if (static_cast<int>(intPart.size()) < sec.minInt)
        intPart.insert(0, static_cast<std::size_t>(sec.minInt) - intPart.size(), '0');
    // Zeros added for minInt are in place before grouping, so 5 under "0,000" becomes "0,005".
    out += sec.prefix;
    if (sec.grouping) AppendGrouped(out, intPart);
    else out += intPart;
    if (!d.fracDigits.empty()) {
        out += '.';
        out += d.fracDigits;
    }
    out += sec.suffix;
}

// Up to three sections; what follows a third ';' is not read.
struct Sections {
    std::string_view part[3];
    std::size_t count = 0;
};

// Cuts the pattern at semicolons outside quotes and not escaped, so "0;'a;b'0" has two sections.
// The quotes and backslashes stay in the pieces for ParseSection to interpret. At least one
// section comes back, even for an empty pattern.
Sections SplitSections(std::string_view pattern) {
    Sections out;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < pattern.size() && out.count < 3; ++i) {
        char c = pattern[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\\') {
            ++i;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            out.part[out.count++] = pattern.substr(start, i - start);
            start = i + 1;
        }
    }
    if (out.count < 3) out.part[out.count++] = pattern.substr(std::min(start, pattern.size()));
    return out;
}

void AppendCustom(std::string& out, Decimal& d, std::string_view pattern) {
    Scratch& w = Work();
    const Sections parts = SplitSections(pattern);
    Section& positive = w.positive;
    ParseSection(positive, parts.part[0]);
    // An empty section counts as absent: with "0;;none" a negative number uses the first section
    // and gets a minus sign.
    const bool hasNegative = parts.count >= 2 && !parts.part[1].empty();
    const bool hasZero = parts.count >= 3 && !parts.part[2].empty();
    Section& negative = w.negative;
    if (hasNegative) ParseSection(negative, parts.part[1]);
    else negative = positive;
    const Section& own = d.negative ? negative : positive;

    Decimal& rounded = w.rounded;
    rounded = d;
    RoundTo(rounded, own.maxFrac);
    // The choice is made on the rounded value, at the precision of the number's own section. Under
    // "0;-0;none", 0.4 rounds to 0 and shows "none". Without a zero section the first one is used,
    // even for a negative number that rounded away.
    if (IsZero(rounded)) {
        if (hasZero) {
            ParseSection(w.zero, parts.part[2]);
            AppendSection(out, w.zero, rounded);
        } else {
            AppendSection(out, positive, rounded);
        }
        return;
    }
    if (!d.negative) {
        AppendSection(out, positive, d);
        return;
    }
    d.negative = false;
    // A negative section supplies its own sign or brackets, so none is added: -5 under "0;(0)" is
    // "(5)".
    if (hasNegative) {
        AppendSection(out, negative, d);
        return;
    }
    // The string may already hold earlier text, so the place where this number starts is
    // remembered for the sign.
    const std::size_t at = out.size();
    AppendSection(out, positive, d);
    // A leading plus is replaced, not preceded, by the minus: -5 under "+0" is "-5". With another
    // prefix the minus goes in front of it, so "$0" gives "-$5".
    if (!positive.prefix.empty() && positive.prefix.front() == '+' && out.size() > at) out[at] = '-';
    else out.insert(at, 1, '-');
}

// "N0", "F12", "D": a letter with at most two digits. Anything else is custom.
bool ParseStandard(std::string_view spec, char& letter, int& digits) {
    if (spec.empty() || spec.size() > 3) return false;
    char c = spec[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    // -1 stands for no digits given; AppendOne then uses two decimals for N and F and no padding
    // for D. An explicit 0 stays distinct, so "N0" really drops the fraction.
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

void AppendN(std::string& out, std::int64_t v, int decimals) {
    Decimal& d = Work().number;
    SetInt(d, v);
    AppendStandard(out, d, decimals, true);
}
void AppendN(std::string& out, double v, int decimals) {
    // Infinity and NaN have no decimal digits; SetDouble would store their letters as integer
    // digits and RoundTo would work on them.
    if (!std::isfinite(v)) return AppendNonFinite(out, v);
    Decimal& d = Work().number;
    SetDouble(d, v);
    AppendStandard(out, d, decimals, true);
}
void AppendF(std::string& out, std::int64_t v, int decimals) {
    Decimal& d = Work().number;
    SetInt(d, v);
    AppendStandard(out, d, decimals, false);
}
void AppendF(std::string& out, double v, int decimals) {
    if (!std::isfinite(v)) return AppendNonFinite(out, v);
    Decimal& d = Work().number;
    SetDouble(d, v);
    AppendStandard(out, d, decimals, false);
}
void AppendCustom(std::string& out, std::int64_t v, std::string_view pattern) {
    Decimal& d = Work().number;
    SetInt(d, v);
    AppendCustom(out, d, pattern);
}
void AppendCustom(std::string& out, double v, std::string_view pattern) {
    if (!std::isfinite(v)) return AppendNonFinite(out, v);
    Decimal& d = Work().number;
    SetDouble(d, v);
    AppendCustom(out, d, pattern);
}
void AppendDefault(std::string& out, std::int64_t v) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr);
}
void AppendDefault(std::string& out, double v) {
    if (!std::isfinite(v)) return AppendNonFinite(out, v);
    // Covers -0.0 as well, which would otherwise show a minus. It also keeps zero from the
    // small-value test below, where it would come out in exponent form.
    if (v == 0) {
        out += '0';
        return;
    }
    const double mag = std::fabs(v);
    char buf[64];
    // Very large and very small values in exponent form, as long figures would not fit a label.
    const bool scientific = mag >= 1e15 || mag < 1e-5;
    auto res = std::to_chars(buf, buf + sizeof buf, v, scientific ? std::chars_format::scientific : std::chars_format::fixed);
    if (res.ec != std::errc()) {
        fmt::format_to(std::back_inserter(out), "{}", v);
        return;
    }
    // to_chars writes a small e; labels get the capital one, so 1e15 shows as "1E+15".
    for (char* c = buf; c != res.ptr; ++c)
        if (*c == 'e') *c = 'E';
    out.append(buf, res.ptr);
}

}  // namespace

std::string NumberFormat::N(std::int64_t v, int decimals) {
    std::string out;
    AppendN(out, v, decimals);
    return out;
}
std::string NumberFormat::N(double v, int decimals) {
    std::string out;
    AppendN(out, v, decimals);
    return out;
}
std::string NumberFormat::F(std::int64_t v, int decimals) {
    std::string out;
    AppendF(out, v, decimals);
    return out;
}
std::string NumberFormat::F(double v, int decimals) {
    std::string out;
    AppendF(out, v, decimals);
    return out;
}
std::string NumberFormat::Custom(std::int64_t v, std::string_view pattern) {
    std::string out;
    AppendCustom(out, v, pattern);
    return out;
}
std::string NumberFormat::Custom(double v, std::string_view pattern) {
    std::string out;
    AppendCustom(out, v, pattern);
    return out;
}
std::string NumberFormat::Default(std::int64_t v) {
    std::string out;
    AppendDefault(out, v);
    return out;
}
std::string NumberFormat::Default(double v) {
    std::string out;
    AppendDefault(out, v);
    return out;
}

std::string NumberFormat::MillisAsSeconds(std::int64_t ms) {
    std::string out;
    AppendMillisAsSeconds(out, ms);
    return out;
}

void NumberFormat::AppendMillisAsSeconds(std::string& out, std::int64_t ms) {
    Decimal& d = Work().number;
    SetInt(d, ms);
    // Shift the decimal point three places left, exactly.
    std::string& digits = d.intDigits;
    // Padding to four digits leaves one for the integer part once three are split off. 50 becomes
    // "0050", then "0" and "050", and prints 0.05 after trimming; 1000 loses its whole fraction
    // and prints 1.
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    d.fracDigits.assign(digits, digits.size() - 3, 3);
    digits.resize(digits.size() - 3);
    while (!d.fracDigits.empty() && d.fracDigits.back() == '0') d.fracDigits.pop_back();
    if (d.negative) out += '-';
    out += d.intDigits;
    if (!d.fracDigits.empty()) {
        out += '.';
        out += d.fracDigits;
    }
}

std::string NumberFormat::FormatOne(const Arg& arg, std::string_view spec) {
    std::string out;
    AppendOne(out, arg, spec);
    return out;
}

void NumberFormat::AppendOne(std::string& out, const Arg& arg, std::string_view spec) {
    // Text is appended as it is, and a format given with it has no effect.
    if (const auto* s = std::get_if<std::string_view>(&arg)) {
        out += *s;
        return;
    }
    const auto* i = std::get_if<std::int64_t>(&arg);
    const double dv = i ? 0.0 : std::get<double>(arg);
    if (spec.empty()) return i ? AppendDefault(out, *i) : AppendDefault(out, dv);
    char letter = 0;
    int digits = -1;
    if (ParseStandard(spec, letter, digits)) {
        switch (letter) {
        case 'N': return i ? AppendN(out, *i, digits < 0 ? 2 : digits) : AppendN(out, dv, digits < 0 ? 2 : digits);
        case 'F': return i ? AppendF(out, *i, digits < 0 ? 2 : digits) : AppendF(out, dv, digits < 0 ? 2 : digits);
        // Pads with zeros and does not count the sign: 7 under "D4" is "0007" and -7 is "-0007". D
        // applies to integers only; a double leaves the switch for the warning below.
        case 'D':
            if (i) {
                Decimal& d = Work().number;
                SetInt(d, *i);
                if (digits > 0 && static_cast<int>(d.intDigits.size()) < digits)
                    d.intDigits.insert(0, static_cast<std::size_t>(digits) - d.intDigits.size(), '0');
                if (d.negative) out += '-';
                out += d.intDigits;
                return;
            }
            break;
        default: break;
        }
        // A single letter, or a letter with digits, does not fall back to a custom pattern, even
        // where it might be meant as plain text. The number is still shown, in its default form.
        Trace::Warning("NumberFormat: format \"{}\" is not supported, shown without it", spec);
        return i ? AppendDefault(out, *i) : AppendDefault(out, dv);
    }
    return i ? AppendCustom(out, *i, spec) : AppendCustom(out, dv, spec);
}

std::string NumberFormat::Format(std::string_view format, std::initializer_list<Arg> args) {
    std::string out;
    // A short result stays in the string itself; only a long format is worth a buffer.
    if (format.size() > 15) out.reserve(format.size() + 16);
    AppendFormat(out, format, args);
    return out;
}

// Neither the format nor a text argument may be a view into out, because out can reallocate while
// it grows.
void NumberFormat::AppendFormat(std::string& out, std::string_view format, std::initializer_list<Arg> args) {
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '}') {
            // A doubled brace yields one, and a lone closing brace is also copied as text.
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
        // The placeholder ends at the first closing brace, so a pattern inside it cannot contain
        // one, not even quoted.
        const auto close = format.find('}', i);
        std::string_view inner = close == std::string_view::npos ? format.substr(i + 1) : format.substr(i + 1, close - i - 1);
        const auto colon = inner.find(':');
        std::string_view indexText = inner.substr(0, colon);
        std::string_view spec = colon == std::string_view::npos ? std::string_view{} : inner.substr(colon + 1);
        std::size_t index = 0;
        auto [p, ec] = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
        // The index must be digits and nothing else: "{ 0}", "{-1}" and "{0,5}" fail, as does an
        // index past the last argument.
        const bool ok = close != std::string_view::npos && ec == std::errc() && p == indexText.data() + indexText.size() &&
                        !indexText.empty() && index < args.size();
        if (!ok) {
            Trace::Warning("NumberFormat: placeholder \"{{{}\" has no argument in \"{}\"", inner, format);
            // With no closing brace the rest of the format is copied and the work ends; otherwise
            // only the bad placeholder is copied as written, and later ones are still filled.
            if (close == std::string_view::npos) {
                out += format.substr(i);
                break;
            }
            out += format.substr(i, close - i + 1);
            i = close;
            continue;
        }
        // Arguments are picked by index, so one may appear several times, in any order or not at
        // all.
        AppendOne(out, *(args.begin() + index), spec);
        i = close;
    }
}

}  // namespace ew
