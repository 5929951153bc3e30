/*
 * Checks the combat stat block, the holder of a single skill's level, and the controller that
 * turns nine skill levels into one stat block. The block tests fill StatMonitor values by hand and
 * check summing, resetting and the derived critical and attack figures. The skill tests share one
 * skill table and push levels in singly, from a net player or from saved rows, then compare the
 * saved rows and the block that results. The controller's block holds zeros until InitStatMonitor
 * runs, so tests that expect level figures call it first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "combat/EachSkillStatus.h"
#include "combat/SkillController.h"
#include "combat/StatMonitor.h"
#include "data/SkillDB.h"
#include "platform/Random.h"

namespace ew {
namespace {

// One table is built on first use and shared by the tests. It lives until the program ends, so it
// outlasts the statuses and controllers built from it.
const SkillDB& Db() {
    static const SkillDB db;
    return db;
}

// Every field set to a distinct value, so a field that is skipped or mixed up shows.
StatMonitor Filled(UnitType type, std::int64_t base, bool flags) {
    // The offsets 1 to 16 follow the order in which Numbers lists the fields, so with base 100 the
    // entry at index i is 101 + i. The AddInto test computes its expected values from that, so a
    // new field needs the next offset here and the matching place there.
    StatMonitor s(type);
    s.baseHP = base + 1;
    s.additionalHP = base + 2;
    s.attackPoint = base + 3;
    s.criRate = base + 4;
    s.criDmgMin = base + 5;
    s.criDmgMax = base + 6;
    s.berserkerPool = base + 7;
    s.durBerserker = base + 8;
    s.attackSpd = base + 9;
    // The casts narrow a 64-bit sum, so base + 14 must fit in an int32_t for these five values to
    // arrive unchanged.
    s.attackPointMultiplier = static_cast<std::int32_t>(base + 10);
    s.criRateMultiplier = static_cast<std::int32_t>(base + 11);
    s.eraseChance = static_cast<std::int32_t>(base + 12);
    s.deathChance = static_cast<std::int32_t>(base + 13);
    s.swallowedChance = static_cast<std::int32_t>(base + 14);
    s.isAmplifyDmgAppliable = flags;
    s.isDOTAppliable = flags;
    s.penetration = base + 15;
    s.resist = base + 16;
    return s;
}

// Flattens the numeric fields in Filled's order, so two blocks compare in one step and a mismatch
// is named by its index. The two flags and the unit type are not in the list and need checks of
// their own.
std::vector<std::int64_t> Numbers(const StatMonitor& s) {
    return {s.baseHP,        s.additionalHP,          s.attackPoint,       s.criRate,     s.criDmgMin,
            s.criDmgMax,     s.berserkerPool,         s.durBerserker,      s.attackSpd,   s.attackPointMultiplier,
            s.criRateMultiplier, s.eraseChance,       s.deathChance,       s.swallowedChance, s.penetration,
            s.resist};
}

// ---- StatMonitor -------------------------------------------------------------

TEST(StatMonitorTest, AddIntoSumsEveryFieldAndKeepsItsOwnUnitType) {
    StatMonitor sum = Filled(UnitType::Breath, 0, false);
    const StatMonitor part = Filled(UnitType::Pet, 100, true);
    StatMonitor& returned = sum.AddInto(part);
    EXPECT_EQ(&returned, &sum);
    EXPECT_EQ(sum.TheUnitType(), UnitType::Breath);
    const auto got = Numbers(sum);
    // Index i holds i + 1 from sum and 101 + i from part. For attackPoint, at index 2, that is 3 +
    // 103 = 106.
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], 2 * (static_cast<std::int64_t>(i) + 1) + 100) << i;
    EXPECT_TRUE(sum.isAmplifyDmgAppliable);
    EXPECT_TRUE(sum.isDOTAppliable);
    EXPECT_EQ(Numbers(part), Numbers(Filled(UnitType::Pet, 100, true)));  // the added block is untouched

    // A flag once set stays set when a block without it is added.
    StatMonitor withDot(UnitType::Breath);
    withDot.isDOTAppliable = true;
    withDot += StatMonitor(UnitType::Avatar);
    EXPECT_TRUE(withDot.isDOTAppliable);
    // Neither block set this flag, so a mix-up of the two flags would show here.
    EXPECT_FALSE(withDot.isAmplifyDmgAppliable);
    EXPECT_EQ(withDot.TheUnitType(), UnitType::Breath);
}

TEST(StatMonitorTest, PlusEqualsChainsLikeTheBreathSum) {
    StatMonitor sum(UnitType::Breath);
    (sum += Filled(UnitType::Avatar, 0, false)) += Filled(UnitType::Pet, 10, false);
    // The second += lands in sum only because the first returns a reference to it. attackPoint is
    // base + 3, so bases 0 and 10 give 3 + 13 = 16.
    EXPECT_EQ(sum.attackPoint, 3 + 13);
    EXPECT_EQ(sum.resist, 16 + 26);
    EXPECT_FALSE(sum.isDOTAppliable);
}

TEST(StatMonitorTest, ResetClearsEverythingButTheUnitType) {
    // Base 7 gives the values 8 to 23, so no number starts at zero and one that Reset skipped
    // would show.
    StatMonitor s = Filled(UnitType::Mob_Boss_Normal, 7, true);
    StatMonitor::Reset(s);
    EXPECT_EQ(s.TheUnitType(), UnitType::Mob_Boss_Normal);
    for (std::int64_t v : Numbers(s)) EXPECT_EQ(v, 0);
    EXPECT_FALSE(s.isAmplifyDmgAppliable);
    EXPECT_FALSE(s.isDOTAppliable);
}

TEST(StatMonitorTest, CriticalChanceWithMultiplier) {
    StatMonitor s;
    s.criRate = 10;
    s.criRateMultiplier = 50;
    // The multiplier scales the rate instead of being added to it: 10 percent raised by 50 percent
    // is 15 percent, returned as the fraction 0.15.
    EXPECT_FLOAT_EQ(s.GetCriRateWithMultiplier(), 0.15f);
    s.criRateMultiplier = 0;
    EXPECT_FLOAT_EQ(s.GetCriRateWithMultiplier(), 0.10f);
}

TEST(StatMonitorTest, AttackPointWithMultiplierIsExactAboveFloatPrecision) {
    struct Case {
        std::int64_t attack;
        std::int32_t multiplier;
        double expected;
    };
    // The multiplier is a percentage on top of 100, so 200 with -50 gives 200 * 0.5 = 100.
    const Case cases[] = {
        {1574241639, 0, 1574241639.0},  // a float would give 1574241664
        {16777217, 0, 16777217.0},      // 2^24 + 1, the first integer a float cannot hold
        {100, 50, 150.0},
        {1000000000, 10, 1100000000.0},
        {200, -50, 100.0},
    };
    for (const Case& c : cases) {
        StatMonitor s;
        s.attackPoint = c.attack;
        s.attackPointMultiplier = c.multiplier;
        // EXPECT_EQ compares the doubles without any tolerance, so a rounding error in the last
        // digit fails too.
        EXPECT_EQ(s.GetAttackPointWithMultiplier(), c.expected) << c.attack << " +" << c.multiplier << "%";
    }
}

TEST(StatMonitorTest, RandomCriticalDamage) {
    // An empty or reversed range gives criDmgMin and draws nothing.
    struct NoDraw {
        std::int64_t min, max;
        float expected;
    };
    for (const NoDraw& c : {NoDraw{250, 250, 250.f}, NoDraw{300, 250, 300.f}}) {
        StatMonitor s;
        s.criDmgMin = c.min;
        s.criDmgMax = c.max;
        // Both generators start from the same seed. A draw taken inside the call would put random
        // one step ahead, and the next two values would differ.
        Random random(7), untouched(7);
        EXPECT_EQ(s.GetRandomCriDmg(random), c.expected);
        EXPECT_EQ(random.NextU64(), untouched.NextU64()) << c.min << ".." << c.max;
    }

    StatMonitor s;
    s.criDmgMin = 250;
    s.criDmgMax = 300;
    Random random(7), replay(7);
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 2000; ++i) {
        const float v = s.GetRandomCriDmg(random);
        ASSERT_GE(v, 250.f);
        ASSERT_LE(v, 300.f);
        ASSERT_EQ(v, replay.Range(250.f, 300.f));  // the game's own random, one draw per call
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    // 250 to 300 is 50 wide, so these limits ask for at least one result in the lowest tenth and
    // one in the highest. The fixed seed makes the outcome the same on every run.
    EXPECT_LT(lowest, 255.f);
    EXPECT_GT(highest, 295.f);
}

// ---- EachSkillStatus ----------------------------------------------------------

TEST(EachSkillStatusTest, ConstructionKeepsTheLevelAndWritesClamp) {
    // The constructor stores the level as given, even 0 or 70 for a skill whose maximum is 10.
    // Clamping happens only in SetCurLvl.
    EXPECT_EQ(EachSkillStatus(Db(), SkillName::Anger, 0).CurLvl(), 0);
    EXPECT_EQ(EachSkillStatus(Db(), SkillName::Anger, 70).CurLvl(), 70);

    struct Case {
        SkillName name;
        int written, stored;
    };
    // The lower limit is 1 for the values below it, and the upper one is the skill's own maximum:
    // 10 for Anger, 90 for AttackSpd, 5000 for GrowBody, 100000 for Resist.
    const Case cases[] = {
        {SkillName::Anger, 0, 1},          {SkillName::Anger, -5, 1},       {SkillName::Anger, 10, 10},
        {SkillName::Anger, 11, 10},        {SkillName::AttackSpd, 1000, 90}, {SkillName::GrowBody, 6000, 5000},
        {SkillName::Resist, 2000000, 100000}, {SkillName::Resist, 99999, 99999},
    };
    for (const Case& c : cases) {
        EachSkillStatus s(Db(), c.name, 1);
        EXPECT_EQ(&s.SetCurLvl(c.written), &s);
        EXPECT_EQ(s.CurLvl(), c.stored) << ToString(c.name) << " " << c.written;
        // 11 written to Anger is stored as 10 and counts as the maximum, while 99999 for Resist is
        // one short and does not.
        EXPECT_EQ(s.IsMaxLevel(), c.stored == s.GetMaxLevel());
    }
}

TEST(EachSkillStatusTest, ReadsItsSkillRecord) {
    EachSkillStatus s(Db(), SkillName::BerserkerDur, 2);
    EXPECT_EQ(s.GetSkillNameInKorean(), "폭주 강화");
    EXPECT_EQ(s.GetDescription(), "드래곤의 폭주 지속 시간을 늘립니다.");
    EXPECT_EQ(s.GetUnitExpression(), "초");
    EXPECT_EQ(s.GetStatName(), StatName::DurBerserker);
    EXPECT_EQ(s.GetMaxLevel(), 20);
    // Level 1 gives 3000, so each level tested adds 100: level 2 gives 3100, and level 17 in the
    // net player test gives 4600.
    EXPECT_EQ(s.GetStatFigureOfCurLvl(), 3100);
    EXPECT_EQ(s.GetStatFigureOfNextLvl(), 3200);
    EXPECT_EQ(s.CostForNextLevl(), 35000);
    // Construction itself fails for a skill without a record, so the getters never run on such an
    // object.
    EXPECT_THROW(EachSkillStatus(Db(), SkillName::Unknown, 1), std::invalid_argument);
}

// ---- SkillController ----------------------------------------------------------

class SkillControllerTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so levels changed in one test do not reach the
    // next.
    SkillController ctrl{Db()};
};

TEST_F(SkillControllerTest, FreshControllerSavesEverySkillAtLevelOne) {
    // A row is a skill's number and its level. The net player test ties the numbers to the skills,
    // for example 50 to anger and 20 to grwB.
    const SkillSetRows expected = {{10, 1}, {20, 1}, {30, 1}, {50, 1}, {60, 1}, {80, 1}, {90, 1}, {40, 1}, {70, 1}};
    EXPECT_EQ(ctrl.CreateCurrentSkillSet(), expected);
}

TEST_F(SkillControllerTest, BlockIsEmptyUntilInitThenHoldsTheLevelOneStats) {
    for (std::int64_t v : Numbers(ctrl.M_statMonitor())) EXPECT_EQ(v, 0);
    ctrl.InitStatMonitor();
    const StatMonitor& s = ctrl.M_statMonitor();
    EXPECT_EQ(s.attackPoint, 1);
    EXPECT_EQ(s.baseHP, 100);
    EXPECT_EQ(s.criRate, 5);
    EXPECT_EQ(s.criDmgMin, 250);
    // Both ends of the range get the same figure, so GetRandomCriDmg returns 250 here without
    // drawing.
    EXPECT_EQ(s.criDmgMax, 250);
    EXPECT_EQ(s.berserkerPool, 800);
    EXPECT_EQ(s.durBerserker, 3000);
    EXPECT_EQ(s.attackSpd, 11);
    // These three start from zero. In the levels tested, additionalHP gains 100000 per level above
    // 1, and penetration and resist equal the level minus 1.
    EXPECT_EQ(s.additionalHP, 0);
    EXPECT_EQ(s.penetration, 0);
    EXPECT_EQ(s.resist, 0);
    // The skill block never carries multipliers, chances or flags.
    EXPECT_EQ(s.attackPointMultiplier, 0);
    EXPECT_EQ(s.criRateMultiplier, 0);
    EXPECT_FALSE(s.isDOTAppliable);
}

TEST_F(SkillControllerTest, UpdateClampsAndSyncsTheTopGrowBodyLevel) {
    ctrl.InitStatMonitor();
    // True means the skill was found, not that the level was taken as written: 6000 is stored as
    // 5000.
    EXPECT_TRUE(ctrl.UpdateSkillLvl_N_Sync(SkillName::GrowBody, 6000));
    EXPECT_EQ(ctrl.GetCurSkillLvl(SkillName::GrowBody), 5000);
    // One GrowBody update has to refresh two fields, baseHP and attackPoint. This value does not
    // fit in 32 bits.
    EXPECT_EQ(ctrl.M_statMonitor().baseHP, 11806812292932);
    EXPECT_EQ(ctrl.M_statMonitor().attackPoint, 1574241639);
    EXPECT_EQ(ctrl.M_statMonitor().GetAttackPointWithMultiplier(), 1574241639.0);
    EXPECT_TRUE(ctrl.GetSkill(SkillName::GrowBody)->IsMaxLevel());
}

TEST_F(SkillControllerTest, EverySkillWritesItsOwnField) {
    ctrl.InitStatMonitor();
    ctrl.UpdateSkillLvl_N_Sync(SkillName::Anger, 10);
    ctrl.UpdateSkillLvl_N_Sync(SkillName::CriDmg, 10);
    ctrl.UpdateSkillLvl_N_Sync(SkillName::Resist, 10);
    ctrl.UpdateSkillLvl_N_Sync(SkillName::HitPoint, 3);
    const StatMonitor& s = ctrl.M_statMonitor();
    // criRate does not rise evenly: levels 1, 4 and 10 give 5, 8 and 15, so a value cannot be
    // extrapolated from the low levels.
    EXPECT_EQ(s.criRate, 15);
    EXPECT_EQ(s.criDmgMin, 350);
    EXPECT_EQ(s.criDmgMax, 350);
    EXPECT_EQ(s.resist, 9);
    EXPECT_EQ(s.additionalHP, 200000);
    // The skills behind these two fields were left at level 1, so a write that landed in the wrong
    // field would show here.
    EXPECT_EQ(s.penetration, 0);
    EXPECT_EQ(s.attackPoint, 1);
}

TEST_F(SkillControllerTest, UnknownSkillIsRefusedAndChangesNothing) {
    ctrl.InitStatMonitor();
    const auto before = Numbers(ctrl.M_statMonitor());
    const auto levelsBefore = ctrl.CreateCurrentSkillSet();
    EXPECT_EQ(ctrl.GetSkill(SkillName::Unknown), nullptr);
    // 15 is not a skill number. The answer 0 stands apart from levels set through SetCurLvl, which
    // start at 1.
    EXPECT_EQ(ctrl.GetCurSkillLvl(static_cast<SkillName>(15)), 0);
    EXPECT_FALSE(ctrl.UpdateSkillLvl_N_Sync(SkillName::Unknown, 5));
    EXPECT_EQ(Numbers(ctrl.M_statMonitor()), before);
    EXPECT_EQ(ctrl.CreateCurrentSkillSet(), levelsBefore);
}

TEST_F(SkillControllerTest, LoadNetPlayerSetsEachSkillFromItsField) {
    ctrl.InitStatMonitor();
    // All nine levels differ, so two crossed fields would show. anger stays below its maximum of
    // 10, so clamping does not alter it.
    NetPlayerLevels p;
    p.hp = 11;
    p.grwB = 12;
    p.aSpd = 13;
    p.anger = 4;
    p.cDmg = 5;
    p.bPool = 2;
    p.bDur = 17;
    p.pen = 18;
    p.resi = 19;
    ctrl.LoadNetPlayer(p);
    const SkillSetRows expected = {{10, 11}, {20, 12}, {30, 13}, {50, 4}, {60, 5}, {80, 2}, {90, 17}, {40, 18}, {70, 19}};
    EXPECT_EQ(ctrl.CreateCurrentSkillSet(), expected);
    const StatMonitor& s = ctrl.M_statMonitor();
    EXPECT_EQ(s.additionalHP, 1000000);
    EXPECT_EQ(s.attackPoint, 776);  // round(5.392 * 144)
    EXPECT_EQ(s.baseHP, Db().GetBaseHP(12));
    EXPECT_EQ(s.attackSpd, 23);
    EXPECT_EQ(s.criRate, 8);
    EXPECT_EQ(s.criDmgMin, 290);
    // This figure falls as the level rises: 800, 750 and 700 at levels 1, 2 and 3.
    EXPECT_EQ(s.berserkerPool, 750);
    EXPECT_EQ(s.durBerserker, 4600);
    EXPECT_EQ(s.penetration, 17);
    EXPECT_EQ(s.resist, 18);
}

TEST_F(SkillControllerTest, SavedSetIsClampedOnLoadAndSavesBackClamped) {
    ctrl.InitStatMonitor();
    // A saved set may be partial and in any order. Skills 10, 60, 90 and 40 have no row and keep
    // level 1, while 99 for skill 50 becomes 10 and -7 for skill 30 becomes 1.
    const SkillSetRows saved = {{20, 0}, {50, 99}, {30, -7}, {70, 2000000}, {80, 3}};
    ASSERT_TRUE(ctrl.LoadSavedSkillSet(saved));
    const SkillSetRows expected = {{10, 1}, {20, 1}, {30, 1}, {50, 10}, {60, 1}, {80, 3}, {90, 1}, {40, 1}, {70, 100000}};
    EXPECT_EQ(ctrl.CreateCurrentSkillSet(), expected);
    EXPECT_EQ(ctrl.M_statMonitor().criRate, 15);
    EXPECT_EQ(ctrl.M_statMonitor().resist, 99999);
    EXPECT_EQ(ctrl.M_statMonitor().berserkerPool, 700);

    // The saved set restores an identical block in a controller of its own.
    SkillController other(Db());
    other.InitStatMonitor();
    // The rows saved here are already in range, so loading them clamps nothing and both blocks
    // must agree.
    ASSERT_TRUE(other.LoadSavedSkillSet(ctrl.CreateCurrentSkillSet()));
    EXPECT_EQ(Numbers(other.M_statMonitor()), Numbers(ctrl.M_statMonitor()));
}

TEST_F(SkillControllerTest, SavedSetWithAnUnknownSkillIsRefusedWhole) {
    ctrl.InitStatMonitor();
    // Anger at 3 moves the controller off its starting levels, so a refusal that reset everything
    // to level 1 would show as well.
    ctrl.UpdateSkillLvl_N_Sync(SkillName::Anger, 3);
    const auto levelsBefore = ctrl.CreateCurrentSkillSet();
    const auto blockBefore = Numbers(ctrl.M_statMonitor());

    // The valid rows come first: a row-by-row apply would already have changed them.
    const SkillSetRows bad[] = {
        {{20, 100}, {50, 9}, {15, 4}},
        {{20, 100}, {0, 1}},
        {{20, 100}, {61, 1}, {70, 8}},
    };
    // One snapshot serves all three sets, because a refused set must leave nothing behind for the
    // next one to start from.
    for (const auto& rows : bad) {
        EXPECT_FALSE(ctrl.LoadSavedSkillSet(rows));
        EXPECT_EQ(ctrl.CreateCurrentSkillSet(), levelsBefore);
        EXPECT_EQ(Numbers(ctrl.M_statMonitor()), blockBefore);
    }
    // An empty set names nothing unknown and changes nothing.
    EXPECT_TRUE(ctrl.LoadSavedSkillSet({}));
    EXPECT_EQ(ctrl.CreateCurrentSkillSet(), levelsBefore);
}

}  // namespace
}  // namespace ew
