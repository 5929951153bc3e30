/*
 * Checks that enum values convert to the expected text and that the flag enums combine and test as
 * bit sets. A value without a member of its own converts to its decimal number, and the skin test
 * relies on that fallback to tell used numbers from gaps. The dungeon and boss tests then verify
 * the bit operators, the range test for real dungeons and the member that unites several boss
 * states.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "data/Enums.h"

namespace ew {
namespace {

// Saves and authored data store skins by number, so every number of the three
// runs must have a name and everything in the gaps must not.
TEST(EnumsTest, CharSkinNameRunsAreDenseAndGapsNameNothing) {
    // A number counts as named when its text differs from its own digits, so 161, which converts
    // to "161", counts as a gap.
    auto named = [](int v) { return ToString(static_cast<CharSkinName>(v)) != std::to_string(v); };
    for (int v = 0; v <= 160; ++v) EXPECT_TRUE(named(v)) << v;
    for (int v = 161; v <= 997; ++v) EXPECT_FALSE(named(v)) << v;
    EXPECT_TRUE(named(998));
    EXPECT_TRUE(named(999));
    for (int v = 1000; v <= 1899; ++v) EXPECT_FALSE(named(v)) << v;
    for (int v = 1900; v <= 1915; ++v) EXPECT_TRUE(named(v)) << v;
    // The numbers just outside the outer runs are checked too, so a new skin added at 1916 makes
    // this line fail until the ranges here are updated.
    EXPECT_FALSE(named(1916));
    EXPECT_FALSE(named(-1));
}

TEST(EnumsTest, ToStringGivesTheMemberNameOrTheNumber) {
    // The actual text is held as std::string, so the comparison with the expected literal is by
    // content and not by pointer.
    struct Case {
        std::string actual;
        const char* expected;
    };
    // Number casts pin a member's value along with its spelling, which matters where the number is
    // what gets stored. The digit-only results cover values past the end of an enum, a zero that
    // has no member, and Field | Dungeon_Ancient, a combination whose value 3 has no name.
    const Case cases[] = {
        // Names are stored and compared as written, misspellings included.
        {ToString(CharSkinName::Dra_Wyvern_Foreset), "Dra_Wyvern_Foreset"},
        {ToString(static_cast<CharSkinName>(12)), "Dra_Wyvern_Foreset"},
        {ToString(static_cast<CharSkinName>(82)), "Dra_Job_Holmes"},
        {ToString(static_cast<CharSkinName>(137)), "Dra_Asi_Paraoh"},
        {ToString(static_cast<CharSkinName>(160)), "Dra_Galaxy"},
        {ToString(static_cast<CharSkinName>(999)), "DarkLady"},
        {ToString(static_cast<CharSkinName>(1915)), "Pet_Scientist"},
        {ToString(static_cast<CharSkinName>(161)), "161"},
        {ToString(CollectableSkinGrade::DefalutOwned), "DefalutOwned"},
        {ToString(CollectableSkinGrade::DarkLady), "DarkLady"},
        {ToString(static_cast<SocketEffect>(7)), "AttackPointByPercnet"},
        {ToString(static_cast<SocketEffect>(57)), "BlackHole_2"},
        {ToString(static_cast<SocketEffect>(58)), "58"},
        {ToString(UnitType::Catalogue), "Catalogue"},
        {ToString(static_cast<UnitType>(11)), "11"},
        {ToString(SkillName::BerserkerDur), "BerserkerDur"},
        {ToString(StatName::CriDmgMax), "CriDmgMax"},
        {ToString(DungeonName::Arena), "Arena"},
        {ToString(DungeonName::Dungeon_Desert), "Dungeon_Desert"},
        {ToString(DungeonName::Field | DungeonName::Dungeon_Ancient), "3"},
        {ToString(BossTrial::listFirable), "listFirable"},
        {ToString(static_cast<BossTrial>(0)), "0"},
        {ToString(GameMode_Dragon::CombatMode), "CombatMode"},
        {ToString(EpisodeType::GetSkin), "GetSkin"},
        {ToString(ItemName::AutoHunt), "AutoHunt"},
        {ToString(ResourceType::SoulPiece), "SoulPiece"},
        {ToString(PriceUnit::Jewel), "Jewel"},
        {ToString(BreathProperty::Parabolic_High), "Parabolic_High"},
        {ToString(FilterType::PvpLose), "PvpLose"},
        {ToString(OverDrawType::Princess), "Princess"},
        {ToString(WallpaperType::Artic), "Artic"},
        {ToString(static_cast<WallpaperType>(0)), "0"},
        {ToString(RankTier::Bronze_4), "Bronze_4"},
        {ToString(Tut_Goal::BeLevelTwo), "BeLevelTwo"},
        {ToString(FloatMenuType::Dev), "Dev"},
        {ToString(static_cast<FloatMenuType>(4)), "4"},
        {ToString(BtnName::QBtn_Red), "QBtn_Red"},
        {ToString(RunningEnv::IOS_RealDevice), "IOS_RealDevice"},
        {ToString(static_cast<RunningEnv>(4)), "4"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(EnumsTest, DungeonNameCombinesAsBitSets) {
    // The two members occupy separate bits, 1 and 2, so the union is 3 and masking with either
    // gives that member back. Masking with one that is not in the set leaves 0, which is Unknown.
    const DungeonName both = DungeonName::Field | DungeonName::Dungeon_Ancient;
    EXPECT_EQ(static_cast<int>(both), 3);
    EXPECT_EQ(both & DungeonName::Dungeon_Ancient, DungeonName::Dungeon_Ancient);
    EXPECT_EQ(both & DungeonName::Arena, DungeonName::Unknown);
    EXPECT_TRUE(HasAny(both, DungeonName::Field));
    // One shared bit is enough: Arena is not in the set, but Dungeon_Ancient is.
    EXPECT_TRUE(HasAny(both, DungeonName::Arena | DungeonName::Dungeon_Ancient));
    EXPECT_FALSE(HasAny(both, DungeonName::Dungeon_Wyvern));
    // Unknown has no bits, so it does not even match itself; testing for it needs a plain
    // equality.
    EXPECT_FALSE(HasAny(DungeonName::Unknown, DungeonName::Unknown));
}

TEST(EnumsTest, IsRealDungeonExcludesUnknownFieldAndArena) {
    struct Case {
        std::int32_t value;
        bool real;
    };
    // The accepted rows run from 2 to 1073741823, which is 2^30 - 1. That top value contains bit 1
    // and still passes, while 2^30 + 1 fails, so the answer follows the size of the number rather
    // than single bits. Negative values fail although -1 has each bit set.
    const Case cases[] = {
        {0, false},          {1, false},         {2, true},           {4, true},
        {536870912, true},   {1073741823, true}, {1073741824, false}, {1073741825, false},
        {-1, false},         {INT32_MIN, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsRealDungeon(static_cast<DungeonName>(c.value)), c.real) << c.value;
}

TEST(EnumsTest, BossTrialFirableIsItsOwnMemberAndTheUnionOfFour) {
    const BossTrial four = BossTrial::NotMetYet | BossTrial::Failed_So_GrindingMore | BossTrial::InCombat_Normal |
                           BossTrial::InCombat_Special;
    EXPECT_EQ(four, BossTrial::listFirable);
    // 51 is 32 + 16 + 2 + 1. Changing the number of any of the four states changes the union, so
    // listFirable must be kept in step by hand or by definition.
    EXPECT_EQ(static_cast<int>(BossTrial::listFirable), 51);

    const BossTrial firable[] = {BossTrial::NotMetYet, BossTrial::Failed_So_GrindingMore, BossTrial::InCombat_Normal,
                                 BossTrial::InCombat_Special};
    // Inc_Normal and Inc_Special differ from InCombat_Normal and InCombat_Special only by a few
    // letters, yet they must share no bit with the firable set. Mixing them up would turn the
    // answer around.
    const BossTrial holdFire[] = {BossTrial::Inc_Normal, BossTrial::Inc_Special, BossTrial::JustKilled,
                                  BossTrial::JustFailed};
    for (BossTrial s : firable) EXPECT_TRUE(HasAny(BossTrial::listFirable, s)) << ToString(s);
    for (BossTrial s : holdFire) EXPECT_FALSE(HasAny(BossTrial::listFirable, s)) << ToString(s);
    EXPECT_EQ(BossTrial::listFirable & BossTrial::InCombat_Special, BossTrial::InCombat_Special);
}

}  // namespace
}  // namespace ew
