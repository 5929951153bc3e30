/*
 * Checks Container_SaveData::Compare through both of its results: the returned bool and the line
 * it writes to the engine log. Most cases take two records from EveryFieldFilled(), change one or
 * both, and capture the log around a single call. Differences a save cannot keep must pass
 * silently, while any other listed change must give false and exactly one " wrong : " line. The
 * expected lines quote values from the shared records, so editing those records means editing the
 * lines here.
 */
#include <gtest/gtest.h>

#include <functional>

#include "persistence/SaveRecordFixture.h"
#include "platform/Trace.h"
#include "savedata/Container_SaveData.h"

namespace ew {
namespace {

using namespace testing_save;

TEST(SaveRecord, NewRecordIsEmptyButHasAnEmptyAchievementList) {
    Container_SaveData r;
    ASSERT_TRUE(r.achvmntList);
    EXPECT_TRUE(r.achvmntList->empty());
    // The optionals are tested for being set at all, so one that held an empty list would fail
    // here.
    EXPECT_FALSE(r.items || r.skills || r.dropResultUnrewarded || r.dyingStoryInfos || r.usedCouponNumbers ||
                 r.unluckyPlayerRecord || r.diceResultPool_soulpieceMC || r.dungeonVisitLogs ||
                 r.savedHelperCollectable);
    EXPECT_EQ(r.numCoin, 0);
    EXPECT_FALSE(r.isTermAgreed);
}

// A tolerated difference has to be silent as well as accepted, hence the check on both the result
// and the log.
TEST(SaveRecord, CompareIgnoresWhatASaveCannotKeep) {
    struct Case {
        const char* what;
        std::function<void(Container_SaveData&, Container_SaveData&)> change;
    };
    const Case cases[] = {
        {"visit logs are never saved",
         [](auto& a, auto&) { a.dungeonVisitLogs = Container_SaveData::Grid3{{1, 2, 3}}; }},
        {"boss time by whole seconds",
         [](auto& a, auto& b) {
             // Both times truncate to 12, though rounding would give 12 and 13.
             a.timeLeft_Boss = 12.2f;
             b.timeLeft_Boss = 12.9f;
         }},
        {"negative boss time truncates toward zero",
         [](auto& a, auto& b) {
             // Truncation makes both 0; rounding down would give -1 and 0 and report a difference.
             a.timeLeft_Boss = -0.9f;
             b.timeLeft_Boss = 0.9f;
         }},
        {"dice pool by membership",
         [](auto& a, auto& b) {
             // The sizes match and every value of a occurs in b, which is enough, although b's 0.5
             // is not in a.
             a.diceResultPool_soulpieceMC = std::deque<float>{0.1f, 0.1f};
             b.diceResultPool_soulpieceMC = std::deque<float>{0.1f, 0.5f};
         }},
        {"dice pool order",
         [](auto& a, auto& b) {
             a.diceResultPool_soulpieceMC = std::deque<float>{0.5f, 0.25f};
             b.diceResultPool_soulpieceMC = std::deque<float>{0.25f, 0.5f};
         }},
    };
    for (const Case& c : cases) {
        // Both records are rebuilt for each case because the change edits them in place.
        Container_SaveData a = EveryFieldFilled(), b = EveryFieldFilled();
        c.change(a, b);
        LogCapture log;
        EXPECT_TRUE(Container_SaveData::Compare(a, b)) << c.what;
        EXPECT_EQ(log.Count(" wrong : "), 0) << c.what;
    }
}

TEST(SaveRecord, CompareReportsTheFirstDifferenceInTheEngineLog) {
    struct Case {
        // Applied to the second record only, so the altered value is the one after the comma in
        // the log line.
        std::function<void(Container_SaveData&)> change;
        // Matched as the start of the logged text, so long lists can be left out after "wrong : ".
        std::string_view line;
    };
    const Case cases[] = {
        {[](auto& r) { r.versionNumber = "9.9.9"; }, "version number wrong : 10.0.3, 9.9.9"},
        {[](auto& r) { r.numCoin = 1; }, "numCoin wrong : 5000000000000000, 1"},
        {[](auto& r) { r.isDeviceRooted = false; }, "isDeviceRooted wrong : true, false"},
        {[](auto& r) { r.timeLeft_Boss = 18.0f; }, "timeLeft_Boss wrong : 17.375, 18"},
        {[](auto& r) { r.skills.reset(); }, "skills wrong : {[10,1],[20,5]}, null"},
        {[](auto& r) { r.items->back()[1] = 3; }, "items wrong : "},
        {[](auto& r) { r.savedHelperCollectable->pop_back(); }, "savedHelperCollectable wrong : "},
        {[](auto& r) { r.dropResultUnrewarded->itemNames.pop_back(); }, "dropResultUnrewarded wrong : "},
        {[](auto& r) { r.dropResultUnrewarded->num_arenaCoin = 0; }, "dropResultUnrewarded wrong : "},
        {[](auto& r) { r.dyingStoryInfos = std::map<std::int32_t, bool>{{-4, false}, {46, true}}; },
         "dyingStoryInfos wrong : "},
        {[](auto& r) { (*r.unluckyPlayerRecord)[12] = 4; }, "unluckyPlayerRecord wrong : "},
        {[](auto& r) { r.achvmntList->pop_back(); }, "achvmntList wrong : "},
        {[](auto& r) { r.usedCouponNumbers.reset(); }, "usedCouponNumbers wrong : "},
        {[](auto& r) { r.diceResultPool_soulpieceMC->back() = 0.7f; }, "diceResultPool_soulpieceMC wrong : "},
        {[](auto& r) { r.diceResultPool_soulpieceMC->pop_back(); }, "diceResultPool_soulpieceMC wrong : "},
        {[](auto& r) { r.pvp_lastOpponentRank = 0; }, "pvp_lastOpponentRank wrong : 321, 0"},
    };
    for (const Case& c : cases) {
        Container_SaveData b = EveryFieldFilled();
        c.change(b);
        LogCapture log;
        EXPECT_FALSE(Container_SaveData::Compare(EveryFieldFilled(), b)) << c.line;
        int wrongLines = 0;
        bool found = false;
        for (const auto& l : log.Lines()) {
            if (l.text.find(" wrong : ") == std::string::npos) continue;
            ++wrongLines;
            // rfind with position 0 can only match at the very start, which makes it a prefix
            // test.
            found = found || (l.channel == "engine" && l.text.rfind(c.line, 0) == 0);
        }
        EXPECT_TRUE(found) << c.line;
        // One line per call shows that Compare stops at the first difference it meets.
        EXPECT_EQ(wrongLines, 1) << c.line;
    }
}

// The engine line carries both lists whole, so a changed item and an extra one both show.
TEST(SaveRecord, StringListDifferencesAreExplained) {
    // Entries are printed joined by commas without quotes, so "1,0,0", "2,5,1" and "56,3,0" appear
    // as one run of nine numbers.
    Container_SaveData a = EveryFieldFilled(), b = EveryFieldFilled();
    (*b.achvmntList)[1] = "2,6,1";
    {
        // The inner block ends this capture before the next one begins, so the second check cannot
        // be met by the first line.
        LogCapture log;
        EXPECT_FALSE(Container_SaveData::Compare(a, b));
        EXPECT_TRUE(log.Contains("achvmntList wrong : [1,0,0,2,5,1,56,3,0], [1,0,0,2,6,1,56,3,0]"));
    }
    // b still holds "2,6,1" from above, so the second line shows the changed entry and the added
    // one together.
    b.achvmntList->push_back("9,9,9");
    LogCapture log;
    EXPECT_FALSE(Container_SaveData::Compare(a, b));
    EXPECT_TRUE(log.Contains("achvmntList wrong : [1,0,0,2,5,1,56,3,0], [1,0,0,2,6,1,56,3,0,9,9,9]"));
}

}  // namespace
}  // namespace ew
