/*
 * Finds keys, values and container entries in save text by scanning it directly. The small helpers
 * take a position and give the end of what they matched there, or npos, so larger matches are
 * built by passing one helper's end to the next. One generic loop tries each place a quoted key
 * occurs and another each quoted number, and both move on when the rest does not fit. Results are
 * views into the caller's text, which must outlive them.
 */
#include "savedata/DialectMatch.h"

namespace ew {
namespace {

constexpr std::size_t npos = std::string_view::npos;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipSpace(std::string_view t, std::size_t q) {
    while (q < t.size() && IsSpace(t[q])) ++q;
    // A position at or past the end comes back unchanged, so callers still have to check the bound
    // before reading.
    return q;
}

// `word` at q: the end of it, or npos.
std::size_t Literal(std::string_view t, std::size_t q, std::string_view word) {
    // The bound comes first because substr throws when its start is past the end.
    return q <= t.size() && t.substr(q).starts_with(word) ? q + word.size() : npos;
}

// open .*? close at q: the shortest run up to the first `close`, which must
// come before any line feed ("." takes none).
std::size_t Shortest(std::string_view t, std::size_t q, char open, char close) {
    if (q >= t.size() || t[q] != open) return npos;
    // Scanning starts after the opening character, so a quote is not taken as its own close. In
    // "[1,2],[3]" from 0 the answer is 5, just past the first bracket pair. Backslashes have no
    // special meaning here.
    for (std::size_t i = q + 1; i < t.size(); ++i) {
        if (t[i] == close) return i + 1;
        if (t[i] == '\n') return npos;
    }
    return npos;
}

// [+-]?[0-9]+ (or [+-]?[0-9\.]+) at q, as long as it goes.
std::size_t Number(std::string_view t, std::size_t q, bool dots) {
    std::size_t i = q;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    // Remembered after the sign, so a lone "+" or "-" is no number. With dots allowed, "1.2.3" is
    // taken whole and left for the number parser to judge.
    const std::size_t first = i;
    while (i < t.size() && (IsDigit(t[i]) || (dots && t[i] == '.'))) ++i;
    return i > first ? i : npos;
}

// \s*:\s* at q: where the value starts, or npos.
std::size_t Colon(std::string_view t, std::size_t q) {
    q = SkipSpace(t, q);
    if (q >= t.size() || t[q] != ':') return npos;
    // This can be the end of the text when nothing follows the colon, so each value matcher checks
    // its own bound.
    return SkipSpace(t, q + 1);
}

std::string_view Span(std::string_view t, std::size_t b, std::size_t e) { return t.substr(b, e - b); }

// Each start of the quoted key from `from`, leftmost first, until `at` says
// the rest matched there.
template <typename At>
auto EachKeyStart(std::string_view text, std::size_t from, std::string_view key, At&& at) -> decltype(at(0)) {
    // An empty result here is an empty optional of whatever type the callback returns.
    if (from > text.size()) return {};
    for (std::size_t p = text.find('"', from); p != npos; p = text.find('"', p + 1)) {
        // The length is checked before the closing quote is read, so a key cut off by the end of
        // the text is passed over.
        if (text.compare(p + 1, key.size(), key) != 0 || p + 1 + key.size() >= text.size() ||
            text[p + 1 + key.size()] != '"')
            continue;
        // Skips the key and both its quotes: for "items" at 0 the closing quote is at 6 and the
        // colon is looked for from 7.
        const std::size_t value = Colon(text, p + key.size() + 2);
        if (value == npos) continue;
        // A value of the wrong kind does not end the search. With an integer wanted, "a":x
        // followed by "a":5 gives 5.
        if (auto found = at(value)) return found;
    }
    return {};
}

// "([+-]?\d+)" at p: where the closing quote ends, and the number.
std::size_t QuotedNumber(std::string_view t, std::size_t p, std::string_view& number) {
    if (p >= t.size() || t[p] != '"') return npos;
    const std::size_t e = Number(t, p + 1, false);
    if (e == npos || e >= t.size() || t[e] != '"') return npos;
    // Set only once the closing quote is confirmed. For "-12" at 0 the number ends at 4, the view
    // is -12 and the result is 5.
    number = Span(t, p + 1, e);
    return e + 1;
}

// "([+-]?\d+)"\s*:\s*(value), leftmost first from `from`; `value` says where
// the value at q ends, or npos.
template <typename ValueEnd>
std::optional<DialectMatch::Entry> NumberKeyEntry(std::string_view text, std::size_t from, ValueEnd&& valueEnd) {
    if (from > text.size()) return std::nullopt;
    for (std::size_t p = text.find('"', from); p != npos; p = text.find('"', p + 1)) {
        std::string_view number;
        const std::size_t k = QuotedNumber(text, p, number);
        if (k == npos) continue;
        const std::size_t q = Colon(text, k);
        if (q == npos) continue;
        // The entry spans from the key's opening quote to the end of the value, so a caller can
        // resume at its end.
        if (const std::size_t e = valueEnd(text, q); e != npos) return DialectMatch::Entry{p, e, number, Span(text, q, e)};
    }
    return std::nullopt;
}

}  // namespace

// The view keeps the quotes or brackets around the value, except for StringList, which gives only
// what lies between the brackets.
std::optional<std::string_view> DialectMatch::KeyValue(std::string_view text, std::size_t from, std::string_view key,
                                                      Value kind) {
    return EachKeyStart(text, from, key, [&](std::size_t q) -> std::optional<std::string_view> {
        std::size_t e = npos;
        switch (kind) {
            case Value::String:
                e = Shortest(text, q, '"', '"');
                if (e == npos) e = Literal(text, q, "null");
                break;
            case Value::Bool:
                e = Literal(text, q, "true");
                if (e == npos) e = Literal(text, q, "false");
                break;
            case Value::Int: e = Number(text, q, false); break;
            case Value::Float: e = Number(text, q, true); break;
            case Value::IntArray:
                e = Shortest(text, q, '[', ']');
                if (e == npos) e = Literal(text, q, "null");
                break;
            // No null alternative here, so a caller that accepts null has to ask for Value::Null
            // separately.
            case Value::FloatArray: e = Shortest(text, q, '[', ']'); break;
            case Value::StringList:
                e = Shortest(text, q, '[', ']');
                // Leaves before e - 1 is computed from npos. An empty list "[]" is still a match,
                // with an empty view.
                if (e == npos) return std::nullopt;
                return Span(text, q + 1, e - 1);
            case Value::Null: e = Literal(text, q, "null"); break;
        }
        if (e == npos) return std::nullopt;
        return Span(text, q, e);
    });
}

std::optional<DialectMatch::Object> DialectMatch::KeyObject(std::string_view text, std::size_t from,
                                                          std::string_view key) {
    return EachKeyStart(text, from, key, [&](std::size_t q) -> std::optional<Object> {
        if (q < text.size() && text[q] == '{') {
            // Tried before the general body because blanks may include line feeds, which the
            // shortest run refuses: braces holding only a line feed are Empty. A Body ends at the
            // first '}', so no value inside it may contain one.
            const std::size_t r = SkipSpace(text, q + 1);
            if (r < text.size() && text[r] == '}') return Object{Object::Kind::Empty, Span(text, q, r + 1)};
            if (const std::size_t e = Shortest(text, q, '{', '}'); e != npos)
                return Object{Object::Kind::Body, Span(text, q, e)};
        }
        if (const std::size_t e = Literal(text, q, "null"); e != npos) return Object{Object::Kind::Null, Span(text, q, e)};
        return std::nullopt;
    });
}

std::optional<DialectMatch::Entry> DialectMatch::StringEntry(std::string_view text, std::size_t from) {
    for (std::size_t p = from; p < text.size(); ++p) {
        // Separators match neither form and are stepped over one byte at a time, so "a",null gives
        // the quoted text first and the bare word next.
        std::size_t e = text[p] == '"' ? Shortest(text, p, '"', '"') : Literal(text, p, "null");
        if (e != npos) return Entry{p, e, Span(text, p, e), {}};
    }
    return std::nullopt;
}

std::optional<DialectMatch::Entry> DialectMatch::GridRow(std::string_view text, std::size_t from) {
    if (from > text.size()) return std::nullopt;
    for (std::size_t p = text.find("\"r_", from); p != npos; p = text.find("\"r_", p + 1)) {
        std::size_t i = p + 3;
        const std::size_t digits = i;
        while (i < text.size() && IsDigit(text[i])) ++i;
        // At least one digit must follow r_. The row number is not handed back, so rows count by
        // their place in the text.
        if (i == digits || i >= text.size() || text[i] != '"') continue;
        const std::size_t q = Colon(text, i + 1);
        if (q == npos) continue;
        if (const std::size_t e = Shortest(text, q, '[', ']'); e != npos) return Entry{p, e, Span(text, q, e), {}};
    }
    return std::nullopt;
}

std::optional<DialectMatch::Entry> DialectMatch::IntBoolEntry(std::string_view text, std::size_t from) {
    // For "7":true the entry's first view is 7, without quotes, and its second is true.
    return NumberKeyEntry(text, from, [](std::string_view t, std::size_t q) {
        const std::size_t e = Literal(t, q, "true");
        return e != npos ? e : Literal(t, q, "false");
    });
}

std::optional<DialectMatch::Entry> DialectMatch::IntIntEntry(std::string_view text, std::size_t from) {
    return NumberKeyEntry(text, from, [](std::string_view t, std::size_t q) { return Number(t, q, false); });
}

}  // namespace ew
