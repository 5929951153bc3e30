/*
 * Checks the strict Base64 codec against fixed pairs, by round trips and with malformed text.
 * Plain decoding reports bad input as empty text, while the optional forms also keep "no value"
 * apart from it.
 */
#include <gtest/gtest.h>

#include "savedata/Base64.h"

namespace ew {
namespace {

TEST(Base64, StandardTestVectorsBothWays) {
    const std::pair<std::string_view, std::string_view> vectors[] = {
        {"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64Encode(plain), encoded);
        EXPECT_EQ(Base64Decode(encoded), plain);
    }
}

TEST(Base64, EveryByteValueRoundTripsAndUsesBothHighCharacters) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    // Lengths 256, 255 and 254 leave remainders 1, 0 and 2 modulo 3, so two, no and one padding
    // characters all occur.
    for (std::size_t cut = 0; cut < 3; ++cut) {
        const std::string part = bytes.substr(cut);
        EXPECT_EQ(Base64Decode(Base64Encode(part)), part);
    }
    // The bits split into 62, 63 and 60, which are '+', '/' and '8'; one pad fills the block.
    EXPECT_EQ(Base64Encode("\xfb\xff"), "+/8=");
    EXPECT_EQ(Base64Encode("드래곤"), "65Oc656Y6rOk");
}

TEST(Base64, InvalidTextDecodesToEmpty) {
    for (std::string_view bad : {
             "Zg",           // no padding
             "Zg=",          // short padding
             "Zm9v\n",       // line break
             "Zm 9v",        // blank
             " Zm9v",        // leading blank
             "Zm9v====",     // a block of padding only
             "Z===",         // too much padding
             "Zg==Zg==",     // padding in the middle
             "Zh==",         // bits under the padding
             "Zm9=",         // same, one pad
             "Zm-v",         // URL-safe alphabet is not ours
             "Zm_v",
             "Zm9v!",
             "Zm9\x80",
         })
        EXPECT_EQ(Base64Decode(bad), "") << bad;
}

// None stays none, whereas invalid text such as "Zg=" gives a present but empty value, so a caller
// can tell the two apart.
TEST(Base64, NoneGivesNone) {
    EXPECT_EQ(Base64Encode(std::optional<std::string>{}), std::nullopt);
    EXPECT_EQ(Base64Decode(std::optional<std::string_view>{}), std::nullopt);
    EXPECT_EQ(Base64Encode(std::optional<std::string>{""}), "");
    EXPECT_EQ(Base64Decode(std::optional<std::string>{"Zg="}), "");
    EXPECT_EQ(Base64Decode(std::optional<std::string>{"Zm9v"}), "foo");
}

}  // namespace
}  // namespace ew
