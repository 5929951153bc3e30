/*
 * Packs arena battles into a compact byte string and rebuilds them, refusing input that strays
 * from the layout. Encode appends fields through Put and PutString; Decode takes them back through
 * a Reader that walks the bytes once from front to back. The bytes carry no field names, so both
 * sides must handle the same fields in the same order and widths, and a layout change needs a new
 * kVersion for old bytes to be refused.
 */
#include "savedata/PvpRecordCodec.h"

#include <stdexcept>
#include <type_traits>

namespace ew {
namespace {

constexpr std::string_view kMagic = "EWBR";
constexpr std::uint8_t kFlagWin = 1, kFlagTriedRevenge = 2, kFlagRevenge = 4;

template <typename T>
void Put(std::string& out, T v) {
    // Going through the unsigned type gives negatives a defined bit pattern: a 32-bit -99 is
    // 0xFFFFFF9D and goes out as 9D FF FF FF.
    auto u = static_cast<std::make_unsigned_t<T>>(v);
    for (std::size_t i = 0; i < sizeof(T); ++i) out += static_cast<char>((u >> (8 * i)) & 0xFF);
}

void PutString(std::string& out, const std::string& s) {
    if (s.size() > PvpRecordCodec::kMaxStringBytes) throw std::length_error("arena record text too long");
    Put(out, static_cast<std::uint16_t>(s.size()));
    out += s;
}

class Reader {
public:
    explicit Reader(std::string_view bytes) : _bytes(bytes) {}

    template <typename T>
    bool Get(T& v) {
        // Compares with the bytes left, which cannot wrap because _pos never passes the end. On
        // failure neither v nor the position changes.
        if (_bytes.size() - _pos < sizeof(T)) return false;
        std::make_unsigned_t<T> u = 0;
        // The cast to unsigned char keeps a byte such as 0x9D from being sign-extended into the
        // higher bits where char is signed.
        for (std::size_t i = 0; i < sizeof(T); ++i)
            u |= static_cast<std::make_unsigned_t<T>>(static_cast<unsigned char>(_bytes[_pos + i])) << (8 * i);
        _pos += sizeof(T);
        v = static_cast<T>(u);
        return true;
    }

    bool GetString(std::string& s) {
        std::uint16_t n = 0;
        // Get has already moved past the length, so the last test counts only the text bytes that
        // remain.
        if (!Get(n) || n > PvpRecordCodec::kMaxStringBytes || _bytes.size() - _pos < n) return false;
        s.assign(_bytes.substr(_pos, n));
        _pos += n;
        return true;
    }

    bool Take(std::string_view expected) {
        // substr clamps at the end, so input shorter than the expected text simply compares
        // unequal.
        if (_bytes.substr(_pos, expected.size()) != expected) return false;
        _pos += expected.size();
        return true;
    }

    bool AtEnd() const { return _pos == _bytes.size(); }

private:
    std::string_view _bytes;
    std::size_t _pos = 0;
};

}  // namespace

std::string PvpRecordCodec::Encode(const std::vector<BattleResult>& records) {
    if (records.size() > kMaxEntries) throw std::length_error("too many arena records");
    std::string out;
    // The header takes 8 bytes. A battle takes 61 plus its two texts, so 80 leaves 19 for id and
    // alias before the string may have to grow.
    out.reserve(8 + records.size() * 80);
    out += kMagic;
    Put(out, kVersion);
    Put(out, static_cast<std::uint16_t>(records.size()));
    for (const BattleResult& b : records) {
        const PvpPacket& p = b.m_pvpPacket;
        Put(out, static_cast<std::uint8_t>((b.didWin ? kFlagWin : 0) | (b.triedRevenge ? kFlagTriedRevenge : 0) |
                                           (b.isRevenge ? kFlagRevenge : 0)));
        PutString(out, p.id);
        PutString(out, p.alias);
        Put(out, p.rank);
        Put(out, p.score);
        Put(out, p.skinName);
        Put(out, p.petSkin);
        for (std::int32_t level : {p.grwB, p.anger, p.cDmg, p.bPool, p.bDur, p.aSpd, p.hp, p.pen, p.resi})
            Put(out, level);
    }
    return out;
}

std::optional<std::vector<BattleResult>> PvpRecordCodec::Decode(std::string_view bytes) {
    Reader in(bytes);
    std::uint16_t version = 0, count = 0;
    // The count is capped before it sizes the reserve below, so a damaged count cannot ask for a
    // large allocation.
    if (!in.Take(kMagic) || !in.Get(version) || version != kVersion || !in.Get(count) || count > kMaxEntries)
        return std::nullopt;
    std::vector<BattleResult> out;
    out.reserve(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        BattleResult b;
        PvpPacket& p = b.m_pvpPacket;
        std::uint8_t flags = 0;
        if (!in.Get(flags) || (flags & ~(kFlagWin | kFlagTriedRevenge | kFlagRevenge)) != 0) return std::nullopt;
        b.didWin = flags & kFlagWin;
        b.triedRevenge = flags & kFlagTriedRevenge;
        b.isRevenge = flags & kFlagRevenge;
        if (!in.GetString(p.id) || !in.GetString(p.alias) || !in.Get(p.rank) || !in.Get(p.score) ||
            !in.Get(p.skinName) || !in.Get(p.petSkin))
            return std::nullopt;
        // Must list the levels in the order Encode writes them; they are all the same width, so a
        // swap would go undetected.
        for (std::int32_t* level : {&p.grwB, &p.anger, &p.cDmg, &p.bPool, &p.bDur, &p.aSpd, &p.hp, &p.pen, &p.resi})
            if (!in.Get(*level)) return std::nullopt;
        out.push_back(std::move(b));
    }
    if (!in.AtEnd()) return std::nullopt;
    return out;
}

}  // namespace ew
