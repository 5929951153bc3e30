#pragma once
// The save dialect's expressions, matched by hand. Each function answers
// exactly what its expression (beside it) answers under leftmost-first
// matching, with "." taking any byte but a line feed and \s being
// [\t\n\f\r ]: the first match at or after `from`, its groups as views into
// the text. A hand matcher needs no compiling and no allocation, and every
// one of them is a forward scan, so long or hostile text costs linear time.
#include <cstddef>
#include <optional>
#include <string_view>

namespace ew {

struct DialectMatch {
    enum class Value {
        String,      // "{key}"\s*:\s*(".*?"|null)
        Bool,        // "{key}"\s*:\s*(true|false)
        Int,         // "{key}"\s*:\s*([+-]?[0-9]+)
        Float,       // "{key}"\s*:\s*([+-]?[0-9\.]+)
        IntArray,    // "{key}"\s*:\s*(\[.*?\]|null)
        FloatArray,  // "{key}"\s*:\s*(\[.*?\])
        StringList,  // "{key}"\s*:\s*\[(.*?)\]
        Null,        // "{key}"\s*:\s*null
    };
    // The value group of the first match (for Null, the word itself).
    static std::optional<std::string_view> KeyValue(std::string_view text, std::size_t from, std::string_view key,
                                                    Value kind);

    // "{key}"\s*:\s*((\{\s*\})|(\{.*?\})|(null)): which alternative matched, and its text.
    struct Object {
        enum class Kind { Empty, Body, Null } kind;
        std::string_view text;
    };
    static std::optional<Object> KeyObject(std::string_view text, std::size_t from, std::string_view key);

    // Entries of a container's text, from `from`: the match's span and its groups.
    struct Entry {
        std::size_t begin = 0, end = 0;
        std::string_view first, second;
    };
    static std::optional<Entry> StringEntry(std::string_view text, std::size_t from);  // ".*?"|null (first = whole)
    static std::optional<Entry> GridRow(std::string_view text, std::size_t from);      // "r_\d+"\s*:\s*(\[.*?\])
    static std::optional<Entry> IntBoolEntry(std::string_view text, std::size_t from);  // "([+-]?\d+)"\s*:\s*(true|false)
    static std::optional<Entry> IntIntEntry(std::string_view text, std::size_t from);   // "([+-]?\d+)"\s*:\s*([+-]?\d+)
};

}  // namespace ew
