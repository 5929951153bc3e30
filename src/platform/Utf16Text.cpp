/*
 * Decodes UTF-8 into 16-bit units and notes the byte offset of each, so a slice by unit index
 * becomes a view of the original bytes. Assign fills both arrays, and Find and SliceInclusive read
 * them. The text is held as a view, so the caller's bytes must outlive its use here.
 */
#include "platform/Utf16Text.h"

namespace ew {

void Utf16Text::Assign(std::string_view utf8) {
    _utf8 = utf8;
    _units.clear();
    _byteOf.clear();
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char lead = s[i];
        std::size_t len = 1;
        std::uint32_t cp = 0xFFFD;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            len = 2;
        } else if ((lead & 0xF0) == 0xE0) {
            len = 3;
        } else if ((lead & 0xF8) == 0xF0) {
            len = 4;
        }
        if (len > 1) {
            // The length test comes first, so a sequence cut off by the end of the text is not
            // read past it.
            bool ok = i + len <= n;
            for (std::size_t k = 1; ok && k < len; ++k) ok = (s[i + k] & 0xC0) == 0x80;
            if (ok) {
                // For a length of 3 the mask is 0x0F: the bytes EA B0 80 give 0xA, then 0x2B0,
                // then 0xAC00.
                cp = lead & (0x7F >> len);
                for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
            } else {
                // A broken sequence counts as one unit per byte and keeps its bytes.
                len = 1;
                cp = 0xFFFD;
            }
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            _units.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            _byteOf.push_back(static_cast<std::uint32_t>(i));
            _units.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
            _byteOf.push_back(static_cast<std::uint32_t>(i + len));
        } else {
            _units.push_back(static_cast<char16_t>(cp));
            _byteOf.push_back(static_cast<std::uint32_t>(i));
        }
        i += len;
    }
    // This closing offset lets SliceInclusive read last + 1 for the final unit.
    _byteOf.push_back(static_cast<std::uint32_t>(n));
}

std::size_t Utf16Text::Find(char16_t c, std::size_t from) const {
    for (std::size_t i = from; i < _units.size(); ++i)
        if (_units[i] == c) return i;
    return _units.size();
}

std::string_view Utf16Text::SliceInclusive(std::size_t first, std::size_t last) const {
    if (first >= _units.size() || last < first) return {};
    if (last >= _units.size()) last = _units.size() - 1;
    const std::uint32_t from = _byteOf[first];
    const std::uint32_t to = _byteOf[last + 1];
    // A slice holding just the second half of a pair has equal offsets and comes out empty.
    return to > from ? _utf8.substr(from, to - from) : std::string_view{};
}

}  // namespace ew
