/*
 * Pins the exact text of a save and how tolerant its reader is. Most tests start from the
 * fixture's small player and its known text: they write the record and compare, or swap one piece
 * of the text with Replace and look at what the reader makes of it. ErrorOf turns a refused text
 * into its message, which is usually the key at fault. The later tests call the single-value
 * readers and writers directly, without a whole record.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "persistence/SaveRecordFixture.h"
#include "platform/Trace.h"
#include "savedata/LoadDataJsonUtility.h"
#include "savedata/SaveDataJsonUtility.h"

namespace ew {
namespace {

using namespace testing_save;

// Swaps the first occurrence only. A piece that is not found fails the test, so a case cannot
// quietly run on unchanged text after the fixture changes.
std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    std::string s(text);
    const auto at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // Without this check, replace would throw on npos and hide the message above.
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

// Gives the message of a SaveFormatError; another kind of exception passes through and fails the
// test. Accepted text gives a marker that matches no expected error.
std::string ErrorOf(std::string_view text) {
    try {
        LoadDataJsonUtility::FromJson(text);
    } catch (const SaveFormatError& e) {
        return e.what();
    }
    return "<no error>";
}

TEST(SaveJson, SmallPlayerIsWrittenExactlyAndReadsBackToTheSameText) {
    EXPECT_EQ(SaveDataJsonUtility::ToJson(SmallPlayer()), kSmallPlayerText);

    auto read = LoadDataJsonUtility::FromJson(kSmallPlayerText);
    ASSERT_TRUE(read);
    EXPECT_TRUE(Container_SaveData::Compare(SmallPlayer(), *read));
    // Writing the read record again must give the same bytes, which also catches differences that
    // Compare might pass over.
    EXPECT_EQ(SaveDataJsonUtility::ToJson(*read), kSmallPlayerText);
}

TEST(SaveJson, PendingBossRewardIsWrittenInItsFixedFormAndReadBack) {
    Container_SaveData r = SmallPlayer();
    r.dropResultUnrewarded = BossReward();
    const std::string text = SaveDataJsonUtility::ToJson(r);
    // The expected text is the known one with just the null swapped out, so the reward must not
    // disturb anything around it.
    EXPECT_EQ(text, Replace(kSmallPlayerText, R"("dropResultUnrewarded":null)",
                            R"("dropResultUnrewarded":{"theUnitTypeOfDead":40,"theSkinNameForDead":45,"num_Coin":1200,)"
                            R"("num_arenaCoin":0,"num_Jewel":1,"itemNames":[1,10],"num_SoulPiece":0})"));
    auto read = LoadDataJsonUtility::FromJson(text);
    // Both levels are checked before use: the record itself and the optional reward inside it.
    ASSERT_TRUE(read && read->dropResultUnrewarded);
    EXPECT_TRUE(Container_SaveData::Compare(r.dropResultUnrewarded, read->dropResultUnrewarded));
}

TEST(SaveJson, EveryFieldSurvivesTheRoundTripExceptTheGameModeWhichResumesCombat) {
    Container_SaveData r = EveryFieldFilled();
    // Set to a mode other than combat, so the change to CombatMode on reading is visible.
    r.savedGameMode = static_cast<std::int32_t>(GameMode_Dragon::EpisodeMode);
    // Filled in although it is not written, to prove that the text leaves it out and the read
    // record has none.
    r.dungeonVisitLogs = Container_SaveData::Grid3{{1, 2, 3}};
    const std::string text = SaveDataJsonUtility::ToJson(r);
    EXPECT_EQ(text.find("dungeonVisitLogs"), std::string::npos);
    EXPECT_NE(text.find(R"("accumlatedClickCount":0,"accumCnt_ItemCheap":0,"accumCnt_ItemExpn":0)"), std::string::npos);

    auto read = LoadDataJsonUtility::FromJson(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->savedGameMode, static_cast<std::int32_t>(GameMode_Dragon::CombatMode));
    EXPECT_FALSE(read->dungeonVisitLogs);
    // Only the mode is evened out before comparing. The visit logs still differ, so the comparison
    // has to ignore them.
    r.savedGameMode = read->savedGameMode;
    EXPECT_TRUE(Container_SaveData::Compare(r, *read));
    // The queue keeps its order, which the comparison alone would not show.
    EXPECT_EQ(*read->diceResultPool_soulpieceMC, *r.diceResultPool_soulpieceMC);
    EXPECT_EQ(read->timeLeft_Boss, r.timeLeft_Boss);
}

// Unset lists are written as null, but the achievement list becomes []. A blank version number is
// written here too, although the reader refuses such a text.
TEST(SaveJson, NewRecordWritesNullsZerosAndAnEmptyAchievementList) {
    const std::string text = SaveDataJsonUtility::ToJson(Container_SaveData{});
    for (std::string_view part : {R"("dropResultUnrewarded":null)", R"("healthLeft_Boss":0,"skinName_Boss":0)",
                                  R"("items":null)", R"("achvmntList":[])", R"("usedCouponNumbers":null)",
                                  R"("diceResultPool_soulpieceMC":null})", R"({"versionNumber":"","isTermAgreed":false)"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
}

TEST(SaveJson, FloatsArePlainShortestDecimalsThatReadBackBitForBit) {
    struct Case {
        float value;
        std::string_view text;
    };
    // Values JSON cannot express, NaN and both infinities, become 0. Negative zero loses its sign,
    // which is why it is missing from the bit-for-bit list below.
    const Case cases[] = {
        {0.0f, "0"},
        {-0.0f, "0"},
        {12.5f, "12.5"},
        {0.1f, "0.1"},
        {-3.25f, "-3.25"},
        {1e20f, "100000002004087734272"},  // fixed notation writes integers exactly
        {1e-7f, "0.0000001"},
        {std::numeric_limits<float>::quiet_NaN(), "0"},
        {std::numeric_limits<float>::infinity(), "0"},
        {-std::numeric_limits<float>::infinity(), "0"},
    };
    for (const Case& c : cases) {
        std::string out;
        SaveDataJsonUtility::AddFloatValue(out, "f", c.value);
        EXPECT_EQ(out, std::string("\"f\":") + std::string(c.text)) << c.value;
    }
    // Includes the largest finite float, the smallest normal one and the smallest denormal, where
    // fixed notation is longest and rounding most likely to slip.
    for (float v : {0.1f, 17.375f, 1e-7f, 3.4028235e38f, std::numeric_limits<float>::denorm_min(),
                    std::numeric_limits<float>::min(), -123456.79f, 0.33333334f}) {
        std::string out;
        SaveDataJsonUtility::AddFloatValue(out, "f", v);
        // The key holds no 'e', so a hit can only be an exponent.
        EXPECT_EQ(out.find_first_of("eE"), std::string::npos) << out;
        float back = 0;
        ASSERT_TRUE(LoadDataJsonUtility::TryFindFloatValue(out, "f", back)) << out;
        // Compares bits, so even the neighbouring float would fail.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(v)) << out;
    }
}

// Each case changes one piece of a good text, so the error can only come from that change. A bad
// value and a missing required key both report the key; a blank version and a reward without
// fields have their own messages.
TEST(SaveJson, BrokenTextsFailWithTheKeyOrTheFixedMessage) {
    struct Case {
        std::string_view from, to, error;
    };
    // The number cases sit just past the limits: 9223372036854775808 is one more than a 64-bit
    // integer holds and 2147483648 one more than a 32-bit one, while 1e50 is beyond a float's
    // 3.4e38. Repeated keys in a map are refused too, not merged.
    const Case cases[] = {
        {R"("numCoin":1500)", R"("numCoin":-1)", "numCoin"},
        {R"("numJewel":20)", R"("numJewel":-20)", "numJewel"},
        {R"("bossTrial":1)", R"("bossTrial":3)", "bossTrial"},
        {R"("bossTrial":1)", R"("bossTrial":0)", "bossTrial"},
        {R"("bossTrial":1)", R"("bossTrial":256)", "bossTrial"},
        {R"("bossTrial":1)", R"("bossTrial":-2147483648)", "bossTrial"},
        {R"("items":{"r_0":[1,2],"r_1":[10,0]})", R"("items":{"r_0":[1,2,3]})", "items"},
        {R"("items":{"r_0":[1,2],"r_1":[10,0]})", R"("items":[1,2])", "items"},
        {R"("items":{"r_0":[1,2],"r_1":[10,0]})", R"("items":{"r_0":[1,x]})", "items"},
        {R"("dropResultUnrewarded":null)", R"("dropResultUnrewarded":{})", "dropResultUnrewarded has no field"},
        {R"("dropResultUnrewarded":null)", R"("dropResultUnrewarded":{ })", "dropResultUnrewarded has no field"},
        {R"("dropResultUnrewarded":null)", R"("dropResultUnrewarded":{"theUnitTypeOfDead":40})", "theSkinNameForDead"},
        {R"("dropResultUnrewarded":null)", R"("dropResultUnrewarded":7)", "dropResultUnrewarded"},
        {R"("versionNumber":"2.4.1")", R"("versionNumber":"")", "versionNumber is null or empty"},
        {R"("versionNumber":"2.4.1")", R"("versionNumber":null)", "versionNumber is null or empty"},
        {R"("versionNumber":"2.4.1")", R"("version":"2.4.1")", "versionNumber"},
        {R"("versionNumber":"2.4.1")", R"("versionNumber":2)", "versionNumber"},
        // Numbers out of their type's range are damage, not a wrap-around.
        {R"("numCoin":1500)", R"("numCoin":9223372036854775808)", "numCoin"},
        {R"("curWaveCount":12)", R"("curWaveCount":2147483648)", "curWaveCount"},
        {R"("killCount":3)", R"("killCount":"3")", "killCount"},
        {R"("timeLeft_Boss":0)", R"("timeLeft_Boss":1.2.3)", "timeLeft_Boss"},
        {R"("timeLeft_Boss":0)", R"("timeLeft_Boss":.)", "timeLeft_Boss"},
        {R"([0.5,0.25])", R"([0.5,nan])", "diceResultPool_soulpieceMC"},
        {R"([0.5,0.25])", R"([0.5,1e50])", "diceResultPool_soulpieceMC"},
        {R"([0.5,0.25])", R"([0.5,+-1])", "diceResultPool_soulpieceMC"},
        {R"("completedTutList":[1,2,3])", R"("completedTutList":[1,,2.5])", "completedTutList"},
        {R"("dyingStoryInfos":{})", R"("dyingStoryInfos":{"1":true,"1":false})", "dyingStoryInfos"},
        {R"("unluckyPlayerRecord":{})", R"("unluckyPlayerRecord":{"12":3,"12":4})", "unluckyPlayerRecord"},
        {R"("unluckyPlayerRecord":{})", R"("unluckyPlayerRecord":{"99999999999":3})", "unluckyPlayerRecord"},
        {R"("skills":{"r_0":[10,1],"r_1":[20,5]},)", "", "skills"},
        {R"("hasHitDarkLadyBefore":false,)", "", "hasHitDarkLadyBefore"},
        {R"("hasHitDarkLadyBefore":false)", R"("hasHitDarkLadyBefore":0)", "hasHitDarkLadyBefore"},
        {R"("achvmntList":["1,0,0"],)", "", "achvmntList"},
        // "." stops at a line break, so a value cannot run across one.
        {R"("versionNumber":"2.4.1")", "\"versionNumber\":\"2.4\n.1\"", "versionNumber"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(Replace(kSmallPlayerText, c.from, c.to)), c.error) << c.to;

    // The version is looked for first, so text that has nothing in common with a save reports that
    // key and no other.
    EXPECT_EQ(ErrorOf("this is not a save at all"), "versionNumber");
    // Must exist before the call whose log line it is to catch.
    LogCapture log;
    EXPECT_EQ(ErrorOf(R"({"numCoin":1})"), "versionNumber");
    EXPECT_TRUE(log.Contains("versionNumber doesn't exist."));
}

// Empty text means there is no save, so it gives null and a log line, while damaged text throws. A
// caller has to handle both.
TEST(SaveJson, EmptyTextGivesNoRecordAndNoError) {
    LogCapture log;
    EXPECT_EQ(LoadDataJsonUtility::FromJson(""), nullptr);
    EXPECT_TRUE(log.Contains("saved string is null or empty"));
}

TEST(SaveJson, OptionalKeysMayBeMissing) {
    std::string text(kSmallPlayerText);
    // Removals add up, so the last text lacks all of these keys at once. Each piece takes its
    // comma along to keep the text well formed; the final key has its comma in front.
    for (std::string_view gone :
         {R"("isTermAgreed":true,)", R"("numBattleCoin":0,)", R"("savedDungeonName":1,)", R"("petsThatIHave":{},)",
          R"("curSkin":1,)", R"("curPetSkin":0,)", R"("dropResultUnrewarded":null,)", R"("usedCouponNumbers":[],)",
          R"("isFBLiked":false,)", R"("isFBShared":false,)", R"("isRateUsClicked":false,)",
          R"("isSheHackedBefore":false,)", R"("isDeviceRooted":false,)", R"("unluckyPlayerRecord":{},)",
          R"("pvp_winningStreak":0,)", R"("pvp_losingStreak":0,)", R"("pvp_numBattle":0,)",
          R"("pvp_lastOpponentRank":0,)", R"(,"diceResultPool_soulpieceMC":[0.5,0.25])"})
        text = Replace(text, gone, "");
    auto r = LoadDataJsonUtility::FromJson(text);
    ASSERT_TRUE(r);
    // The fixture has true here and 1 for the dungeon and the skin, so these values show a reset
    // to the default and not a leftover.
    EXPECT_FALSE(r->isTermAgreed);
    EXPECT_EQ(r->savedDungeonName, 0);
    EXPECT_EQ(r->curSkin, 0);
    EXPECT_FALSE(r->petsThatIHave || r->usedCouponNumbers || r->unluckyPlayerRecord || r->diceResultPool_soulpieceMC ||
                 r->dropResultUnrewarded);
    // A required field next to the gaps is still read correctly.
    EXPECT_EQ(r->numCoin, 1500);
}

TEST(SaveJson, LenientFormsTheReaderAccepts) {
    using Grid2 = Container_SaveData::Grid2;
    {  // Rows come in text order; their numbers are not used. Short rows are padded.
        // Rows r_5, r_2 and r_0 stay in that order, and the short row [4] becomes {4, 0}. A row
        // that is too long, such as [1,2,3], is refused instead, as the table of broken texts
        // shows.
        Container_SaveData::Grid2 expect{{7, 8}, {9, 1}, {4, 0}};
        std::optional<Grid2> grid;
        ASSERT_TRUE(LoadDataJsonUtility::TryFindIntMltArray(R"("items":{"r_5":[7,8],"r_2":[9,1],"r_0":[4]})", "items", grid));
        EXPECT_EQ(grid, expect);
        ASSERT_TRUE(LoadDataJsonUtility::TryFindIntMltArray(R"("items":{ })", "items", grid));
        // An empty object gives a grid without rows, and null gives no grid at all; the two must
        // stay distinct.
        EXPECT_EQ(grid, Grid2{});
        ASSERT_TRUE(LoadDataJsonUtility::TryFindIntMltArray(R"("items" : null)", "items", grid));
        EXPECT_FALSE(grid);
    }
    {
        std::optional<std::vector<std::string>> list;
        ASSERT_TRUE(LoadDataJsonUtility::TryFindSimpleStringList(R"("l":["a",null,"b"])", "l", list));
        // A bare null inside the list turns into the text "null" and is not dropped, so the
        // positions of later entries hold.
        EXPECT_EQ(list, (std::vector<std::string>{"a", "null", "b"}));
        ASSERT_TRUE(LoadDataJsonUtility::TryFindSimpleStringList(R"("l":[null])", "l", list));
        EXPECT_EQ(list, (std::vector<std::string>{"null"}));  // a list of null, not a null list
        ASSERT_TRUE(LoadDataJsonUtility::TryFindSimpleStringList(R"("l":null)", "l", list));
        EXPECT_FALSE(list);
    }
    {
        std::optional<std::vector<float>> floats;
        // Exponents and a leading plus are accepted on reading, although the writer puts out plain
        // decimals only.
        ASSERT_TRUE(LoadDataJsonUtility::TryFindFloatArray(R"("q":[1e-3,2.5E2,+4])", "q", floats));
        EXPECT_EQ(floats, (std::vector<float>{1e-3f, 250.0f, 4.0f}));
        ASSERT_TRUE(LoadDataJsonUtility::TryFindFloatArray(R"("q":null)", "q", floats));
        EXPECT_FALSE(floats);
    }
    {  // First match wins; a key inside a string does not count as the key.
        std::int64_t v = 0;
        // The first "numCoin" is a list element with no colon after it, so it is skipped; +15 is
        // the first real match and 99 is never reached.
        ASSERT_TRUE(LoadDataJsonUtility::TryFindLongValue(R"({"c":["numCoin"],"numCoin":+15,"numCoin":99})", "numCoin", v));
        EXPECT_EQ(v, 15);
        std::int32_t i = 5;
        // A longer key that merely begins with the name does not match. The failed call also
        // overwrites the 5 with 0, so a caller cannot keep a default in the output variable.
        EXPECT_FALSE(LoadDataJsonUtility::TryFindIntValue(R"({"numCoinX":1})", "numCoin", i));
        EXPECT_EQ(i, 0);
    }
    {  // Keys are literal text, never expressions.
        std::int32_t i = 0;
        // As an expression, the dot would match the X and find 1.
        EXPECT_FALSE(LoadDataJsonUtility::TryFindIntValue(R"({"aXb":1})", "a.b", i));
        ASSERT_TRUE(LoadDataJsonUtility::TryFindIntValue(R"({"a.b":2})", "a.b", i));
        EXPECT_EQ(i, 2);
    }
    {  // A reward without arena coins, and with null items, is still a reward.
        std::optional<DropResult> d;
        ASSERT_TRUE(LoadDataJsonUtility::TryFindVerifyDropResult(
            R"("dropResultUnrewarded":{"theUnitTypeOfDead":40,"theSkinNameForDead":45,"num_Coin":5,"num_Jewel":1,"itemNames":null,"num_SoulPiece":2})",
            d));
        ASSERT_TRUE(d);
        EXPECT_EQ(d->num_arenaCoin, 0);
        EXPECT_TRUE(d->itemNames.empty());
        EXPECT_EQ(d->num_SoulPiece, 2);
        // Without the key the call reports false, unlike a key with null, which a full save
        // accepts as no reward.
        EXPECT_FALSE(LoadDataJsonUtility::TryFindVerifyDropResult("{}", d));
    }
    {  // More items than a drop keeps in place are written and read back whole, in order.
        DropResult many;
        many.theUnitTypeOfDead = UnitType::Mob_Boss_Normal;
        many.num_Coin = 7;
        // Every third item differs, starting with the first, so a lost, repeated or moved entry
        // breaks the comparison.
        for (int i = 0; i < 20; ++i) many.itemNames.push_back(i % 3 ? ItemName::Berserker : ItemName::Bster_2_Coin);
        std::string text;
        SaveDataJsonUtility::AddDropResult(text, "dropResultUnrewarded", many);
        std::optional<DropResult> back;
        ASSERT_TRUE(LoadDataJsonUtility::TryFindVerifyDropResult(text, back)) << text;
        ASSERT_TRUE(back);
        // Stops here on a wrong size, before the contents are compared.
        ASSERT_EQ(back->itemNames.size(), 20u);
        EXPECT_TRUE(back->itemNames == many.itemNames);
        EXPECT_TRUE(Container_SaveData::Compare(std::optional<DropResult>(many), back));
    }
}

// Braces are not counted, so {"a":{"b":1}} comes back without its last brace. Objects nested
// inside a value are therefore cut short, and the save format has to do without them there.
TEST(SaveJson, ObjectContentsTakeTheFirstClosingBrace) {
    struct Case {
        std::string_view text;
        // The text "null" means the key is there with a null value; nullopt means the key is
        // missing or holds something other than an object, such as [1].
        std::optional<std::string> contents;
    };
    const Case cases[] = {
        {R"({"o":{ }})", "{}"},
        {R"({"o":null})", "null"},
        {R"({"o":{"a":{"b":1}}})", R"({"a":{"b":1})"},
        {R"({"o":[1]})", std::nullopt},
        {R"({"p":{}})", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(LoadDataJsonUtility::FindObjectStringContents(c.text, "o"), c.contents) << c.text;
}

// Strings may not contain characters that the pattern-based reader uses as borders: quotes,
// backslashes, brackets and braces. Control characters are refused as well, while Korean text
// passes, so bytes above 0x7f are fine.
TEST(SaveJson, SafeDialectStrings) {
    for (std::string_view ok : {"", "1,0,0", "WELCOME2024", "드래곤 쿠폰", "a:b/c"})
        EXPECT_TRUE(SaveDataJsonUtility::IsSafeDialectString(ok)) << ok;
    // The zero byte needs its explicit length; as a plain literal it would be an empty string,
    // which is allowed.
    for (std::string_view bad : std::initializer_list<std::string_view>{"a\"b", "a\\b", "[", "]", "{", "}", "a\nb", "tab\t", std::string_view("\0", 1), "\x7f"})
        EXPECT_FALSE(SaveDataJsonUtility::IsSafeDialectString(bad)) << bad;
}

}  // namespace
}  // namespace ew
