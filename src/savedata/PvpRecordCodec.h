#pragma once
// The arena record list as bytes, for the "BattleResults" slot. Only this
// program reads it back, so the layout is ours:
//   "EWBR", u16 version (1), u16 count (at most 20), then per battle
//   u8 flags (bit 0 didWin, 1 triedRevenge, 2 isRevenge),
//   id and alias as u16 length + bytes (at most kMaxStringBytes each),
//   i32 rank, i64 score, i32 skinName, i32 petSkin,
//   i32 grwB, anger, cDmg, bPool, bDur, aSpd, hp, pen, resi.
// All numbers little-endian, fixed width.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "savedata/BattleResult.h"

namespace ew {

class PvpRecordCodec {
public:
    static constexpr std::uint16_t kVersion = 1;
    static constexpr std::size_t kMaxEntries = 20;
    static constexpr std::size_t kMaxStringBytes = 1024;

    // Throws std::length_error for more than kMaxEntries battles or a string
    // over kMaxStringBytes: such a list could never be read back, so it must
    // not replace the stored one.
    static std::string Encode(const std::vector<BattleResult>& records);
    // None for anything that is not exactly one well-formed list: wrong magic
    // or version, a count or length beyond its cap or beyond the bytes there,
    // unknown flag bits, or bytes left over. Never throws on bad input.
    static std::optional<std::vector<BattleResult>> Decode(std::string_view bytes);
};

}  // namespace ew
