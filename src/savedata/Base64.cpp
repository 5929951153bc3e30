/*
 * Turns bytes into padded base64 text and back, three bytes to four characters. Encoding indexes
 * one alphabet directly, and decoding uses a reverse table built from that alphabet at compile
 * time. Decoding is strict: the first irregularity gives the empty text and drops what was already
 * decoded.
 */
#include "savedata/Base64.h"

#include <array>
#include <cstdint>

namespace ew {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> MakeDecodeTable() {
    std::array<std::int8_t, 256> t{};
    // -1 marks a byte outside the alphabet. '=' keeps it too, so padding before the end is
    // refused.
    for (auto& v : t) v = -1;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return t;
}
constexpr auto kDecode = MakeDecodeTable();

}  // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Going through unsigned char keeps bytes from 0x80 up from sign-extending over their
    // neighbours.
    auto at = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[k])); };
    for (; i + 3 <= bytes.size(); i += 3) {
        // "Man" is 0x4D616E, which splits into 19, 22, 5, 46 and gives "TWFu".
        const std::uint32_t v = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += kAlphabet[v >> 6 & 63];
        out += kAlphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        const std::uint32_t v = at(i) << 16;
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += "==";
    } else if (rest == 2) {
        const std::uint32_t v = at(i) << 16 | at(i + 1) << 8;
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += kAlphabet[v >> 6 & 63];
        out += '=';
    }
    return out;
}

std::string Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return {};
    std::size_t pad = 0;
    if (!text.empty() && text.back() == '=') pad = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const std::size_t padHere = last ? pad : 0;
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            std::int8_t d = 0;
            if (k < 4 - padHere) {
                d = kDecode[static_cast<unsigned char>(text[i + k])];
                if (d < 0) return {};
            }
            // Padded places shift in zeros, so v ends up with 24 bits in each group.
            v = v << 6 | static_cast<std::uint32_t>(d);
        }
        out += static_cast<char>(v >> 16 & 0xFF);
        if (padHere == 2) {
            // "TQ==" is "M", but "TR==" leaves 0x1000 here and is refused.
            if ((v & 0xFFFF) != 0) return {};
        } else {
            out += static_cast<char>(v >> 8 & 0xFF);
            if (padHere == 1) {
                if ((v & 0xFF) != 0) return {};
            } else {
                out += static_cast<char>(v & 0xFF);
            }
        }
    }
    return out;
}

}  // namespace ew
