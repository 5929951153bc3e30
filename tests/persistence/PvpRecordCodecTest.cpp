/*
 * Checks the binary codec for battle histories: what Encode accepts must come back equal from
 * Decode, and damaged bytes must be refused without a crash. History builds the lists, and the
 * damage tests alter the bytes of a good encoding.
 */
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

#include "savedata/PvpRecordCodec.h"

namespace ew {
namespace {

// Fields vary with the index, so swapped entries or mixed-up flags show. Entry 0 has all three
// flags set, an empty alias and the lowest 64-bit value.
std::vector<BattleResult> History(std::size_t n) {
    std::vector<BattleResult> list;
    for (std::size_t i = 0; i < n; ++i) {
        PvpPacket p("player" + std::to_string(i), i % 2 ? "용사" : "", static_cast<std::int32_t>(i) - 99,
                    i ? 123 : INT64_MIN, 9, i % 3 ? 60 : 0, 150, 2, 3, 4, 5, 6, 7, 8, INT32_MAX);
        BattleResult b(i % 2 == 0, i % 4 == 0, p);
        b.triedRevenge = i % 3 == 0;
        list.push_back(b);
    }
    return list;
}

TEST(PvpRecordCodec, ListsUpToTheCapRoundTrip) {
    for (std::size_t n : {0u, 1u, 7u, 20u}) {
        const auto list = History(n);
        const auto back = PvpRecordCodec::Decode(PvpRecordCodec::Encode(list));
        ASSERT_TRUE(back) << n;
        EXPECT_EQ(*back, list) << n;
    }
}

TEST(PvpRecordCodec, ListsThatCouldNotBeReadBackAreNotEncoded) {
    // 21 is one past the cap; the decoder refuses that count as well.
    EXPECT_THROW(PvpRecordCodec::Encode(History(21)), std::length_error);
    auto list = History(1);
    list[0].m_pvpPacket.alias.assign(PvpRecordCodec::kMaxStringBytes + 1, 'a');
    EXPECT_THROW(PvpRecordCodec::Encode(list), std::length_error);
    // Exactly at the cap is still allowed; one byte more threw above.
    list[0].m_pvpPacket.alias.resize(PvpRecordCodec::kMaxStringBytes);
    EXPECT_TRUE(PvpRecordCodec::Decode(PvpRecordCodec::Encode(list)));
}

TEST(PvpRecordCodec, EveryTruncationAndAnyTrailingByteIsRefused) {
    const std::string bytes = PvpRecordCodec::Encode(History(3));
    // Starts at length 0, so empty input is covered too.
    for (std::size_t len = 0; len < bytes.size(); ++len)
        EXPECT_FALSE(PvpRecordCodec::Decode(std::string_view(bytes).substr(0, len))) << len;
    EXPECT_FALSE(PvpRecordCodec::Decode(bytes + '\0'));
}

TEST(PvpRecordCodec, DamagedHeadersAndFieldsAreRefused) {
    const std::string good = PvpRecordCodec::Encode(History(1));
    // Overwrites in place and keeps the length, so each case damages only the field at its offset.
    auto with = [&](std::size_t at, std::string_view replacement) {
        std::string s = good;
        s.replace(at, replacement.size(), replacement);
        return s;
    };
    // Numbers are little-endian: "\x01\x04" is 1025. The explicit length 2 keeps zero bytes, at
    // which a plain literal would end.
    const std::string cases[] = {
        with(0, "XWBR"),                  // magic
        with(4, std::string("\x02\x00", 2)),  // version
        with(6, std::string("\x15\x00", 2)),  // 21 entries
        with(6, std::string("\xff\xff", 2)),  // a count nothing could hold
        with(8, "\x08"),                  // unknown flag bit
        with(9, std::string("\x01\x04", 2)),  // id longer than the cap
        with(9, std::string("\xff\x00", 2)),  // id longer than the bytes there
    };
    for (const std::string& bad : cases) EXPECT_FALSE(PvpRecordCodec::Decode(bad));
}

// The fixed seed repeats the same damage on each run.
TEST(PvpRecordCodec, RandomBytesNeverCrash) {
    std::mt19937 rng(7);
    const std::string good = PvpRecordCodec::Encode(History(5));
    for (int round = 0; round < 2000; ++round) {
        std::string s = good;
        const int flips = 1 + static_cast<int>(rng() % 4);
        for (int f = 0; f < flips; ++f) s[rng() % s.size()] = static_cast<char>(rng());
        // Damage may still decode, for instance when it hits only a number, so either outcome is
        // fine as long as the count stays within the cap.
        if (auto back = PvpRecordCodec::Decode(s)) {
            EXPECT_LE(back->size(), PvpRecordCodec::kMaxEntries);
        }
    }
}

}  // namespace
}  // namespace ew
