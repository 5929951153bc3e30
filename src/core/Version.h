#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace ew {

struct Version {
    std::int32_t major = 0, minor = 0, patch = 0;

    constexpr Version() = default;
    constexpr Version(std::int32_t ma, std::int32_t mi, std::int32_t pa) : major(ma), minor(mi), patch(pa) {}
    // "1.2.3" with white space around ignored; anything that does not give
    // three numbers is 0.0.0. Parts after the third are ignored.
    explicit Version(std::string_view text);

    bool IsGTE(std::int32_t ma, std::int32_t mi, std::int32_t pa) const;
    std::string ToString() const;
    constexpr bool operator==(const Version&) const = default;
};

}  // namespace ew
