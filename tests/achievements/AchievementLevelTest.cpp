/*
 * Tests three rules that turn a collected quantity into an achievement level and back. Each test
 * adds a rule to a fresh Game and passes it to Check with two tables: quantities with their
 * clamped value and level, and levels with the quantity they map to. The catalogue test computes
 * its thresholds from the unit table, so a DBLocator goes in before the rule.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "achievements/IAchvmntLvl.h"
#include "data/DBLocator.h"
#include "data/UnitDB.h"
#include "platform/Game.h"

namespace ew {
namespace {

struct QtyCase {
    int q, validated, level;
};
struct LvlCase {
    int level, qty;
};

void Check(const IAchvmntLvl& rule, const std::vector<QtyCase>& qties, const std::vector<LvlCase>& levels) {
    for (const QtyCase& c : qties) {
        SCOPED_TRACE(c.q);
        EXPECT_EQ(rule.ValidateElementQty(c.q), c.validated);
        EXPECT_EQ(rule.GetAchvmntLvl(c.q), c.level);
    }
    for (const LvlCase& c : levels) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(rule.GetElementQtyByAchvmntLvl(c.level), c.qty);
    }
}

TEST(AchievementLevels, FixedStepsAreClampedAtBothEnds) {
    Game game;
    // Ten levels in steps of 5, with 1 as the lowest quantity: 12 is level 2, -7 becomes 1 and 51
    // becomes 50. Past the top level the mapping adds 100, so level 11 gives 11 * 5 + 100 = 155.
    auto& rule = game.CreateObject("card").AddComponent<FixedElementCondition>(10, 1, 5);
    EXPECT_EQ(rule.MaxAchvmntLvl(), 10);
    EXPECT_EQ(rule.InitElementQty(), 1);
    Check(rule,
          {{-7, 1, 0}, {0, 1, 0}, {4, 4, 0}, {5, 5, 1}, {12, 12, 2}, {49, 49, 9}, {50, 50, 10}, {51, 50, 10},
           {INT_MAX, 50, 10}},
          {{0, 0}, {1, 5}, {3, 15}, {10, 50}, {11, 155}, {12, 160}});
}

TEST(AchievementLevels, VariableThresholdsCountTheOnesReached) {
    Game game;
    // The level is the number of thresholds reached, so 9 is level 1 and 10 is level 2. Levels 4
    // and 9 both map to 25 + 100, without growing further.
    auto& rule = game.CreateObject("card").AddComponent<VariableElementCondition>(1, std::vector<int>{3, 10, 25});
    EXPECT_EQ(rule.MaxAchvmntLvl(), 3);
    Check(rule, {{-1, 1, 0}, {0, 1, 0}, {2, 2, 0}, {3, 3, 1}, {9, 9, 1}, {10, 10, 2}, {25, 25, 3}, {99, 25, 3}},
          {{-1, 0}, {0, 0}, {1, 3}, {2, 10}, {3, 25}, {4, 125}, {9, 125}});
}

// The catalogue's thresholds add each grade's mandatory dragons to the plainer ones'.
TEST(AchievementLevels, CatalogueThresholdsAreCumulativeGradeCounts) {
    Game game;
    game.CreateObject("tables").AddComponent<DBLocator>();
    auto& rule = game.CreateObject("card").AddComponent<CataCondition>(0);
    const UnitDB& units = DBLocator::S_unitDB();
    using G = CollectableSkinGrade;
    const int plain = units.GetTotalNum_MandatorySkin(G::DefalutOwned) + units.GetTotalNum_MandatorySkin(G::Normal);
    const int rare = plain + units.GetTotalNum_MandatorySkin(G::Rare);
    const int variety = rare + units.GetTotalNum_MandatorySkin(G::Variety);
    const int legend = variety + units.GetTotalNum_MandatorySkin(G::Legend);
    // These guards keep the rows below consistent. If rare equalled plain, for example, that one
    // quantity would have to be both level 1 and level 2.
    ASSERT_GT(plain, 0);
    ASSERT_LT(plain, rare);
    ASSERT_LT(variety, legend);
    EXPECT_EQ(rule.MaxAchvmntLvl(), 4);
    Check(rule,
          {{0, 0, 0}, {plain - 1, plain - 1, 0}, {plain, plain, 1}, {rare, rare, 2}, {variety - 1, variety - 1, 2},
           {legend, legend, 4}, {legend + 30, legend, 4}},
          {{0, 0}, {1, plain}, {2, rare}, {3, variety}, {4, legend}, {5, legend + 100}});
}

}  // namespace
}  // namespace ew
