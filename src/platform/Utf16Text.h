#pragma once
// A UTF-8 text seen as 16-bit units, the way the episode typewriter counts its
// letters: every Korean syllable is one unit, a character beyond the basic plane
// two. Slices go back to the original bytes, so nothing is re-encoded.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ew {

class Utf16Text {
public:
    Utf16Text() = default;
    explicit Utf16Text(std::string_view utf8) { Assign(utf8); }
    // Keeps the storage of the previous text.
    void Assign(std::string_view utf8);

    std::size_t Length() const { return _units.size(); }
    char16_t At(std::size_t unit) const { return _units[unit]; }
    // The first unit at or after `from` equal to `c`, or Length().
    std::size_t Find(char16_t c, std::size_t from) const;
    // The bytes of units [first, last]; a slice that ends on the first half of a
    // surrogate pair takes the whole character, so no half character is shown.
    std::string_view SliceInclusive(std::size_t first, std::size_t last) const;

private:
    std::string_view _utf8;
    std::vector<char16_t> _units;
    // Byte offset where each unit starts, and one past the end. The second half
    // of a pair "starts" where its character ends.
    std::vector<std::uint32_t> _byteOf;
};

}  // namespace ew
