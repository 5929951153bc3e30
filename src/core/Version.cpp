/*
 * Turns version text into three numbers, compares them and prints them back. Parsing is all or
 * nothing: a failed part leaves the zeros from the member initialisers.
 */
#include "core/Version.h"

#include <charconv>
#include <fmt/format.h>
#include <vector>

namespace ew {
namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool ParseInt(std::string_view s, std::int32_t& out) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    // std::from_chars accepts a leading minus but no plus, so the plus is removed first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole part must be consumed: "3a" stops at the 'a' and is refused.
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

Version::Version(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Runs one past the end so that the last part, which has no dot after it, is stored too.
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '.') {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    // Parsed into a temporary so that "1.2.x" gives 0.0.0 and not 1.2.0.
    std::int32_t v[3];
    if (parts.size() < 3) return;
    for (int i = 0; i < 3; ++i)
        if (!ParseInt(parts[i], v[i])) return;
    major = v[0];
    minor = v[1];
    patch = v[2];
}

// The first differing number decides: 1.10.0 against 1.9.5 has equal majors, then 10 > 9 gives
// true.
bool Version::IsGTE(std::int32_t ma, std::int32_t mi, std::int32_t pa) const {
    if (major != ma) return major > ma;
    if (minor != mi) return minor > mi;
    return patch >= pa;
}

std::string Version::ToString() const { return fmt::format("{0}.{1}.{2}", major, minor, patch); }

}  // namespace ew
