/*
 * Checks the numbers and records that WaveDB answers with: field health and coins per wave,
 * monster quotas, fees, dungeon waves and the unit behind each wave. Field and shipped-content
 * tests read one shared WaveDB from Shipped(). Dungeon-file tests instead build a small valid JSON
 * text with DungeonFile(), damage it at one spot with Replace(), and load the result. Unit lookups
 * also need a live Game with a DBLocator, because WaveDB finds the unit table through the current
 * game and not through its own data. The last tests read the same tables back through
 * FormatWaveTable, as CSV and as aligned text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/Mng_Game.h"
#include "data/DBLocator.h"
#include "data/UnitDB.h"
#include "data/UnitFixture.h"
#include "data/WaveDB.h"
#include "data/WaveTableView.h"
#include "platform/Game.h"
#include "platform/Trace.h"
#include "waves/Mng_Wave.h"

namespace ew {
namespace {

using S = CharSkinName;
using D = DungeonName;

// Waves count from 1, so this is both the number of rows and the last valid wave, 5500; loops over
// the table run up to and including it.
constexpr int kLast = WaveDB::FIELD_WAVE_LENGTH;

// The field tables are built once per WaveDB; one serves every read-only test.
const WaveDB& Shipped() {
    // A function-local static is built at the first call and then kept for the whole run, so a
    // test that changed it would change what later tests see. Hence the const.
    static const WaveDB db;
    return db;
}

// Each story dungeon is one bit of DungeonName, from bit 1 to bit 29. The order matters:
// DungeonFile() writes its records in it, so bit 3 is record 2 and bit 29 is record 28, and the
// growth test takes it as the order of difficulty.
std::vector<D> StoryDungeons() {
    std::vector<D> all;
    for (int bit = 1; bit <= 29; ++bit) all.push_back(static_cast<D>(1 << bit));
    return all;
}

// These three read the raw rows without the clamping of the GetField... methods, so the wave must
// lie in 1 to kLast. Wave 1 is row 0, and wave 0 would index far outside the vector.
std::int64_t Normal(int wave) { return Shipped().TheFieldWavePools()[static_cast<std::size_t>(wave - 1)].hpNormal; }
std::int64_t Boss(int wave) { return Shipped().TheFieldWavePools()[static_cast<std::size_t>(wave - 1)].hpBossNormal; }
std::int64_t Coins(int wave) { return Shipped().TheFieldWavePools()[static_cast<std::size_t>(wave - 1)].coinDrop; }

// ---- the field tables -------------------------------------------------------

TEST(WaveDBFieldTest, EveryTellingRowComesOutExactly) {
    struct Row {
        int wave;
        S monster;
        std::int64_t coins, normal, boss;
    };
    // The boss column is not simply the normal column times the multiplier. Wave 1 has 431 and
    // multiplier 5, which would give 2155, but the boss has 2157, because the product is taken
    // before the health is rounded.
    const Row rows[] = {
        {1, S::Slime, 1, 431, 2157},
        {2, S::Skeleton, 3, 1725, 8627},
        {3, S::Goblin, 5, 2696, 13480},
        {5, S::Goblin_Warrior, 14, 10784, 53920},
        {10, S::Goblin_Mage, 65, 43136, 431360},
        {11, S::Elemental_Ice, 85, 57414, 287070},
        {20, S::Orc_Warrior, 554, 189798, 1897984},
        {50, S::Slime_Girl, 8800, 1348000, 17524000},
        {100, S::Skeleton_Mage, 42412, 6039040, 78507520},
        {200, S::Skeleton, 240324, 56076800, 728998400},
        {300, S::Orc_Voodoo, 1065129, 213523200, 4270464000},
        {500, S::Skeleton_King, 14083735, 754880000, 11323200000},
        {501, S::Slime_Ghost, 15000000, 1082717914, 10827179136},
        {1000, S::Goblin_Mage, 33197097, 8183980000, 204599500000},
        {2000, S::Orc_Warrior, 327695222, 73203862348, 1830096558698},
        {3000, S::Orc, 2250415622, 274743182280, 6868579557011},
        {5000, S::Slime_Girl, 33060753050, 1847049150790, 83117211785540},
        {5500, S::Lich_Lord, 60186535612, 2754922868351, 137746143417539},
    };
    const WaveDB& db = Shipped();
    ASSERT_EQ(db.LenghOfFieldWavePoolDB(), kLast);
    ASSERT_EQ(db.TheFieldWavePools().size(), static_cast<std::size_t>(kLast));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.wave);
        // The flag must match the wave, because the getters clamp into the run it names. Wave 501
        // asked for as a normal wave would answer with wave 500's 754880000 instead of 1082717914.
        const bool hard = r.wave > WaveDB::MAX_WAVECOUNT_NORMAL_FIELD;
        EXPECT_EQ(db.GetFieldMonster(r.wave), r.monster);
        EXPECT_EQ(db.GetFieldCoinDropAmount(r.wave, hard), r.coins);
        EXPECT_EQ(db.GetFieldFullHP(r.wave, UnitType::Mob_Normal, hard), r.normal);
        EXPECT_EQ(db.GetFieldFullHP(r.wave, UnitType::Mob_Boss_Normal, hard), r.boss);
        // A dragon met as a field boss is as strong as the wave's monster boss.
        EXPECT_EQ(db.GetFieldFullHP(r.wave, UnitType::Mob_Boss_Collectable, hard), r.boss);
    }
    // Named in the coin rules: more than the anchor of the next wave.
    EXPECT_EQ(Coins(2375), 692435576);
    EXPECT_EQ(Coins(2376), 650000000);
    EXPECT_EQ(db.TheFieldWavePools()[0].ToString(),
              "mobName : Slime / coinDrop : 1 / hpNormal : 431 / hpBossNormal : 2157 / hpBossCollectable : 2157");
}

TEST(WaveDBFieldTest, BossHealthIsTheWavesHealthTimesItsMultiplier) {
    struct Case {
        int wave, multiplier;
    };
    // Neighbouring waves are listed on purpose, to pin where one multiplier gives way to another:
    // 499 has 5, 500 has 15 and 501 has 10, while 524 has 10 and 525 has 30.
    const Case cases[] = {
        {1, 5},     {9, 5},     {10, 10},   {40, 10},   {50, 13},   {150, 13},  {200, 13},  {210, 10},  {250, 20},
        {450, 20},  {490, 10},  {499, 5},   {500, 15},  {501, 10},  {524, 10},  {525, 30},  {550, 30},  {575, 27},
        {600, 27},  {610, 10},  {625, 25},  {1000, 25}, {4225, 25}, {4250, 30}, {4275, 25}, {4350, 25}, {4375, 10},
        {4600, 10}, {4625, 25}, {4990, 10}, {5000, 45}, {5475, 25}, {5499, 10}, {5500, 50},
    };
    for (const Case& c : cases) EXPECT_EQ(WaveDB::BossHPMultiplier(c.wave), c.multiplier) << c.wave;

    // The boss is the rounded product of the unrounded health, so it may sit at
    // most half the multiplier away from the product of the rounded one.
    for (int w = 1; w <= kLast; ++w) {
        const double m = WaveDB::BossHPMultiplier(w);
        // Rounding the health shifts it by up to 0.5, which the multiplier enlarges to m / 2, and
        // rounding the boss adds up to another 0.5. For wave 20 that is |1897984 - 189798 * 10| =
        // 4, within 10 / 2 + 0.5 = 5.5. The largest boss, about 1.4e14, is still exact in a
        // double.
        ASSERT_LE(std::abs(static_cast<double>(Boss(w)) - static_cast<double>(Normal(w)) * m), m / 2 + 0.5)
            << "wave " << w;
    }
}

// Pins the saw-tooth of the difficulty curve: waves 4, 9, 14 and so on up to 5499 dip below their
// predecessor, and the wave after each dip climbs past the one before it. Two equal neighbours
// fail as well, since the other branch demands a strict rise.
TEST(WaveDBFieldTest, OneWaveInFiveIsWeakerThanTheWaveBeforeIt) {
    int weaker = 0;
    for (int w = 2; w <= kLast; ++w) {
        if (Normal(w) < Normal(w - 1)) {
            ++weaker;
            // This has to come before the look at wave w + 1. It ends the test for a dip at any
            // other place, including wave 5500, whose successor has no row.
            ASSERT_EQ(w % 5, 4) << "wave " << w << " is weaker than the wave before it";
            ASSERT_GT(Normal(w + 1), Normal(w - 1)) << "the wave after the weaker wave " << w;
        } else {
            ASSERT_GT(Normal(w), Normal(w - 1)) << "wave " << w;
        }
    }
    // There are exactly 5500 / 5 = 1100 waves with remainder 4. As dips were accepted only there,
    // this count proves that not one of them is left out.
    EXPECT_EQ(weaker, kLast / 5);
    EXPECT_LT(Normal(4), Normal(3));
}

TEST(WaveDBFieldTest, CoinsGrowByTheAuthoredFigures) {
    const std::int64_t first[] = {1, 3, 5, 8, 14, 20, 28, 38, 50};
    for (int w = 1; w <= 9; ++w) EXPECT_EQ(Coins(w), first[w - 1]) << w;

    // Each normal-run stretch grows by its factor (from wave 60 on the coins
    // are large enough for rounding to hide below the tolerance).
    struct Stretch {
        int from, to;
        double factor;
    };
    // Each stretch starts with the first wave that grows by its factor, so wave 61 is compared
    // with wave 60 and wave 91, with the new factor, with wave 90. The last stretch stops at 500,
    // the end of the normal run, because 501 is set by an anchor.
    const Stretch stretches[] = {
        {61, 90, 1.03}, {91, 150, 1.02}, {151, 450, 1.015}, {451, 470, 1.01}, {471, 500, 1.005}};
    for (const Stretch& s : stretches)
        for (int w = s.from; w <= s.to; ++w)
            ASSERT_NEAR(static_cast<double>(Coins(w)) / static_cast<double>(Coins(w - 1)), s.factor, 2e-4) << w;

    // The anchors lie 625 waves apart, starting at the first wave of the hard run: 501, 1126, 1751
    // and so on to 4251. At these waves the coins are the authored figure itself.
    const std::map<int, std::int64_t> anchors = {{501, 15000000},    {1126, 45000000},   {1751, 200000000},
                                                 {2376, 650000000},  {3001, 2500000000}, {3626, 6000000000},
                                                 {4251, 13500000000}};
    for (auto [wave, value] : anchors) EXPECT_EQ(Coins(wave), value) << wave;

    // Rising at every wave; the only fall is onto the anchor of 2376, and only
    // the anchors of 2376 and 3001 step by more than 0.8 %.
    for (int w = 2; w <= kLast; ++w) {
        const double step = static_cast<double>(Coins(w)) / static_cast<double>(Coins(w - 1));
        if (w == 2376) {
            EXPECT_LT(step, 1.0);
        } else {
            ASSERT_GT(Coins(w), Coins(w - 1)) << "wave " << w;
            // The limit starts after 501 because the normal run grows faster, by up to 3 % in the
            // stretches above, and the step onto 501 itself is 15000000 / 14083735, about 6.5 %.
            // Wave 3001 still has to rise, but by any amount.
            if (w > 501 && w != 3001) {
                ASSERT_LE(step, 1.008) << "wave " << w;
            }
        }
    }
}

TEST(WaveDBFieldTest, MonstersCycleThroughTheTwentyTwo) {
    const WaveDB& db = Shipped();
    struct Case {
        int wave;
        S monster;
    };
    // The monster is entry (wave - 1) % 22 of the sequence, and it goes on past the end of the
    // tables: 5500 is 250 full rounds, so 5501 is a Slime again, and 11002 gives 11001 % 22 = 1,
    // the Skeleton. Waves of 0 and below answer with the first monster.
    const Case cases[] = {{1, S::Slime},        {2, S::Skeleton}, {22, S::Lich_Lord},  {23, S::Slime},
                          {5500, S::Lich_Lord}, {5501, S::Slime}, {5502, S::Skeleton}, {11002, S::Skeleton},
                          {0, S::Slime},        {-40, S::Slime}};
    for (const Case& c : cases) EXPECT_EQ(db.GetFieldMonster(c.wave), c.monster) << c.wave;
    for (int w = 1; w <= kLast; ++w)
        ASSERT_EQ(db.GetFieldMonster(w),
                  FieldWavePoolWrapper::SkinNameSequence()[static_cast<std::size_t>(w - 1) % 22]);
}

TEST(WaveDBFieldTest, QuotaOfMonstersBeforeTheBoss) {
    struct Case {
        int wave, normal, fastForward;
    };
    // The quota is the wave plus 4 until it reaches 10 at wave 6. In fast-forward it is 1 up to
    // wave 3 and 2 from wave 4. Waves of 0 and below get the full 10 but the lower fast-forward
    // figure, so neither column can be worked out from the other there.
    const Case cases[] = {{1, 5, 1},  {2, 6, 1},  {3, 7, 1},   {4, 8, 2},    {5, 9, 2},
                          {6, 10, 2}, {0, 10, 1}, {-3, 10, 1}, {500, 10, 2}, {5600, 10, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(WaveDB::NumOfEnemyPerFieldWave(c.wave, false), c.normal) << c.wave;
        EXPECT_EQ(WaveDB::NumOfEnemyPerFieldWave(c.wave, true), c.fastForward) << c.wave;
    }

    // The one-argument form follows the game manager's switch; no manager means off.
    EXPECT_EQ(Shipped().NumOfEnemyPerFieldWave(3), 7);
    Game game;
    EXPECT_EQ(Shipped().NumOfEnemyPerFieldWave(3), 7);
    auto& mng = game.CreateObject("persistent").AddComponent<Mng_Game>(BuildSwitches{});
    // The switch is flipped both ways on one and the same WaveDB, which shows that it is read at
    // each call and not remembered from an earlier one.
    mng.isFastForwardMode = true;
    EXPECT_EQ(Shipped().NumOfEnemyPerFieldWave(3), 1);
    EXPECT_EQ(Shipped().NumOfEnemyPerFieldWave(4), 2);
    mng.isFastForwardMode = false;
    EXPECT_EQ(Shipped().NumOfEnemyPerFieldWave(4), 8);
}

TEST(WaveDBFieldTest, FieldWavesAreClampedIntoTheirRun) {
    const WaveDB& db = Shipped();
    auto hp = [&](int wave, bool hard) { return db.GetFieldFullHP(wave, UnitType::Mob_Normal, hard); };
    // The normal run covers waves 1 to 500 and the hard run 501 to 5500; a wave outside the
    // requested run answers with the run's nearest end. So 600 reads as 500 in the normal run,
    // while 100 and -9 both read as 501 in the hard run.
    EXPECT_EQ(hp(600, false), hp(500, false));
    EXPECT_EQ(hp(100, true), hp(501, true));
    EXPECT_EQ(hp(0, false), 431);
    EXPECT_EQ(hp(-9, false), 431);
    EXPECT_EQ(hp(-9, true), hp(501, true));
    EXPECT_EQ(hp(9000, true), hp(5500, true));
    EXPECT_EQ(db.GetFieldFullHP(9000, UnitType::Mob_Boss_Collectable, true), 137746143417539);
    // Unit types that are neither a normal field monster nor a field boss have no column in the
    // table and get one fixed figure, whatever the wave.
    for (UnitType t : {UnitType::Mob_Tutorial, UnitType::GoldPig, UnitType::UnknownYet, UnitType::Avatar})
        EXPECT_EQ(db.GetFieldFullHP(7, t, false), 9999999) << ToString(t);

    // Coins treat waves of 0 and below differently from health: they pay 1 coin even in the hard
    // run, where health clamps to wave 501. From wave 1 on the clamping is the same, so 100 in the
    // hard run pays wave 501's 15000000.
    EXPECT_EQ(db.GetFieldCoinDropAmount(0, false), 1);
    EXPECT_EQ(db.GetFieldCoinDropAmount(0, true), 1);
    EXPECT_EQ(db.GetFieldCoinDropAmount(-4, true), 1);
    EXPECT_EQ(db.GetFieldCoinDropAmount(600, false), 14083735);
    EXPECT_EQ(db.GetFieldCoinDropAmount(100, true), 15000000);
    EXPECT_EQ(db.GetFieldCoinDropAmount(8000, true), 60186535612);
}

TEST(WaveDBFieldTest, EveryInstanceBuildsTheSameTables) {
    const WaveDB other;
    // The sizes are compared with ASSERT because the loop uses one table's index on the other.
    // Comparing the ToString texts then covers the monster, coin and health columns of a row at
    // once.
    ASSERT_EQ(other.TheFieldWavePools().size(), Shipped().TheFieldWavePools().size());
    for (std::size_t i = 0; i < other.TheFieldWavePools().size(); ++i)
        ASSERT_EQ(other.TheFieldWavePools()[i].ToString(), Shipped().TheFieldWavePools()[i].ToString()) << i;
}

TEST(WaveDBTest, Fees) {
    EXPECT_EQ(WaveDB::GetDungeonEntryFee(D::Dungeon_Ancient), 0);
    EXPECT_EQ(WaveDB::GetDungeonEntryFee(D::Dungeon_Wyvern), 5);
    // The two dungeons with a fee of their own are left out, so the loop states the rule for the
    // remaining 27: each costs 10.
    for (D d : StoryDungeons())
        if (d != D::Dungeon_Ancient && d != D::Dungeon_Wyvern) {
            EXPECT_EQ(WaveDB::GetDungeonEntryFee(d), 10) << ToString(d);
        }
    EXPECT_EQ(WaveDB::GetArenaEntryFee(), 0);
    EXPECT_EQ(WaveDB::GetPvpBattleFee(), 5);
}

// ---- the dungeon file -------------------------------------------------------

// Every story dungeon with one wave, except Dungeon_Fish (record 2), which has three.
std::string DungeonFile() {
    // The exact spacing, the field order and the ",\n" between records are part of the contract,
    // because other tests search this text for literal pieces. A change in the layout has to be
    // repeated in their search strings.
    std::string out = R"({"pvpWallpaper": "Arena", "dungeons": [)";
    bool firstRecord = true;
    for (D d : StoryDungeons()) {
        if (!firstRecord) out += ",\n";
        firstRecord = false;
        out += R"({"dungeon": ")" + ToString(d) + R"(", "waves": [)";
        // Only this dungeon gets several waves, each with its own health, coins and texts. That
        // gives the clamping tests a first, middle and last wave to tell apart, and gives
        // Replace() strings such as "hp": 2000 that occur once in the file.
        if (d == D::Dungeon_Fish)
            out += R"({"boss": "Dra_Red", "wallpaper": "Beach", "hp": 1000, "coins": 100, "welcome": "첫 상대!"},
                      {"boss": "Dra_Blue", "wallpaper": "Artic", "hp": 2000, "coins": 200, "welcome": "둘째 상대!"},
                      {"boss": "DarkLady", "wallpaper": "Black", "hp": 3000, "coins": 300, "welcome": "마지막!"})";
        else
            out += R"({"boss": "Dra_Red", "wallpaper": "Forest", "hp": 10, "coins": 1, "welcome": "어서 와!"})";
        out += "]}";
    }
    return out + "]}";
}

std::string Replace(std::string text, const std::string& find, const std::string& replace) {
    // Only the first match is replaced. If the piece is not found the test fails here, at the
    // cause; otherwise the file would stay valid and the caller would fail later with a misleading
    // result.
    const auto at = text.find(find);
    EXPECT_NE(at, std::string::npos) << find;
    if (at != std::string::npos) text.replace(at, find.size(), replace);
    return text;
}

TEST(WaveDBDungeonTest, ReadsEveryDungeonAndClampsItsWaves) {
    std::string error;
    auto db = WaveDB::LoadFromText(DungeonFile(), &error);
    ASSERT_NE(db, nullptr) << error;
    EXPECT_TRUE(db->Ready());
    for (D d : StoryDungeons()) {
        ASSERT_NE(db->GetDungeonWavePool(d), nullptr) << ToString(d);
        EXPECT_EQ(db->GetLastWaveCountForDungeon(d), d == D::Dungeon_Fish ? 3 : 1) << ToString(d);
    }
    EXPECT_EQ(db->GetPvpWallpaperName(), WallpaperType::Arena);
    const auto& fish = *db->GetDungeonWavePool(D::Dungeon_Fish);
    // The pool is indexed from 0 while waves count from 1, so fish[1] is wave 2. The error
    // messages use the same zero-based index in 'waves[1]'.
    EXPECT_EQ(fish[1].theSkinName, S::Dra_Blue);
    EXPECT_EQ(fish[1].WelcomeMsg(), "둘째 상대!");
    EXPECT_EQ(fish[2].theSkinName, S::DarkLady);

    struct Case {
        int wave;
        std::int64_t hp, coins;
        WallpaperType wallpaper;
    };
    // Dungeon waves clamp to the dungeon's own length: 0 and -5 read as wave 1, and 4 and 99 read
    // as wave 3. Health, coins and wallpaper must agree on this, or a fight would mix two waves.
    const Case cases[] = {{1, 1000, 100, WallpaperType::Beach},  {2, 2000, 200, WallpaperType::Artic},
                          {3, 3000, 300, WallpaperType::Black},  {0, 1000, 100, WallpaperType::Beach},
                          {-5, 1000, 100, WallpaperType::Beach}, {4, 3000, 300, WallpaperType::Black},
                          {99, 3000, 300, WallpaperType::Black}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wave);
        EXPECT_EQ(db->GetDungeonFullHP(D::Dungeon_Fish, c.wave), c.hp);
        EXPECT_EQ(db->GetDungeonCoinDropAmount(D::Dungeon_Fish, c.wave), c.coins);
        EXPECT_EQ(db->GetDungeonWallpaperName(D::Dungeon_Fish, c.wave), c.wallpaper);
    }
}

TEST(WaveDBDungeonTest, PlacesWithoutWavesAnswerWithTheFallbacks) {
    auto good = WaveDB::LoadFromText(DungeonFile(), nullptr);
    ASSERT_NE(good, nullptr);
    // A refused file keeps nothing it read before the fault: every dungeon falls back.
    const WaveDB refused(Replace(DungeonFile(), R"("hp": 3000)", R"("hp": -1)"));
    // The constructor leaves an object that is not ready but can still be asked, whereas
    // LoadFromText answers a bad text with nullptr. That is why the fallbacks of a refused file
    // are tested through the constructor.
    ASSERT_FALSE(refused.Ready());

    struct Case {
        const WaveDB* db;
        D dungeon;
    };
    // Two different reasons lead to the same fallbacks: places that have no dungeon waves even in
    // a good file, and story dungeons whose file was refused.
    const Case cases[] = {{good.get(), D::Unknown},       {good.get(), D::Field},      {good.get(), D::Arena},
                          {&refused, D::Dungeon_Ancient}, {&refused, D::Dungeon_Fish}, {&refused, D::Dungeon_Desert}};
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.dungeon));
        EXPECT_EQ(c.db->GetDungeonWavePool(c.dungeon), nullptr);
        EXPECT_EQ(c.db->GetLastWaveCountForDungeon(c.dungeon), 9999);
        EXPECT_EQ(c.db->GetDungeonFullHP(c.dungeon, 1), 999999);
        EXPECT_EQ(c.db->GetDungeonCoinDropAmount(c.dungeon, 1), 9999);
        EXPECT_EQ(c.db->GetDungeonWallpaperName(c.dungeon, 1), WallpaperType::Black);
        // The field is skipped because its units come from the monster cycle and not from a wave
        // pool, so a missing pool does not by itself mean that there is no unit.
        if (c.dungeon != D::Field) {
            EXPECT_EQ(c.db->GetUnitInfo(c.dungeon, 1), nullptr);
        }
    }
    // The field does not depend on the dungeon file.
    EXPECT_EQ(refused.GetFieldFullHP(1, UnitType::Mob_Boss_Normal, false), 2157);
}

// The one-argument form asks the current Mng_Wave for the dungeon at every call, so the same
// WaveDB changes its answer as the director moves. In Dungeon_Fish wave 7 clamps to wave 3 and
// gives 3000; outside the story dungeons it gives the fallback.
TEST(WaveDBDungeonTest, DungeonHealthFollowsTheWaveDirectorsDungeon) {
    auto db = WaveDB::LoadFromText(DungeonFile(), nullptr);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->GetDungeonFullHP(2), 999999);  // no game at all
    Game game;
    EXPECT_EQ(db->GetDungeonFullHP(2), 999999);  // no wave director
    auto& wave = game.CreateObject("managers").AddComponent<Mng_Wave>();
    EXPECT_EQ(db->GetDungeonFullHP(2), 999999);  // in the field
    wave.SetCurDungeon(D::Dungeon_Fish);
    EXPECT_EQ(db->GetDungeonFullHP(2), 2000);
    EXPECT_EQ(db->GetDungeonFullHP(7), 3000);
    wave.SetCurDungeon(D::Arena);
    EXPECT_EQ(db->GetDungeonFullHP(2), 999999);
}

TEST(WaveDBDungeonTest, BadFilesAreRefusedWithFileRecordAndField) {
    // Each case damages the valid file at one place. The expected text is looked for as a part of
    // the message, so some cases give the whole message with its path and others only the part
    // from the record or field on.
    struct Case {
        const char* find;
        const char* replace;
        const char* expected;
    };
    // Kept in a named string because the cases store only the pointer from c_str(); the string has
    // to live as long as they do.
    const std::string fishHP = R"("hp": 2000)";
    // Some cases depend on fine points. The empty waves list hits Dungeon_Desert because only the
    // last record is followed by the closing "]}" of the file. Of the two huge numbers,
    // 99999999999999999999 does not fit 64 bits and counts as not whole, while
    // 18446744073709551615 is 2^64 - 1, which fits an unsigned integer but not the signed health.
    const Case cases[] = {
        {R"({"pvpWallpaper")", R"([{"pvpWallpaper")", "assets/waves/dungeons.json: not a JSON object (syntax error)"},
        {R"("pvpWallpaper": "Arena", )", "", "assets/waves/dungeons.json: field 'pvpWallpaper': is missing"},
        {R"("pvpWallpaper": "Arena")", R"("pvpWallpaper": "Moon")",
         "assets/waves/dungeons.json: field 'pvpWallpaper': 'Moon' is not a known name"},
        {R"("dungeons": [)", R"("dungeon": [)", "assets/waves/dungeons.json: field 'dungeon': unknown field"},
        {R"("Dungeon_Desert")", R"("Dungeon_Fish")",
         "assets/waves/dungeons.json: record 28 (Dungeon_Fish): field 'dungeon': is listed twice"},
        {R"("Dungeon_Jirit")", R"("Field")",
         "assets/waves/dungeons.json: record 25: field 'dungeon': Field is not a story dungeon"},
        {R"(,
{"dungeon": "Dungeon_Desert", "waves": [{"boss": "Dra_Red", "wallpaper": "Forest", "hp": 10, "coins": 1, "welcome": "어서 와!"}]})",
         "", "assets/waves/dungeons.json: field 'dungeons': Dungeon_Desert is missing"},
        {R"("waves": [{"boss": "Dra_Red", "wallpaper": "Forest", "hp": 10, "coins": 1, "welcome": "어서 와!"}]}]})",
         R"("waves": []}]})",
         "assets/waves/dungeons.json: record 28 (Dungeon_Desert): field 'waves': must be a list of at least one wave"},
        {fishHP.c_str(), R"("hp": 0)",
         "assets/waves/dungeons.json: record 2 (Dungeon_Fish): field 'waves[1].hp': 0 must be above 0"},
        {fishHP.c_str(), R"("hp": 2000.5)", "record 2 (Dungeon_Fish): field 'waves[1].hp': must be a whole number"},
        {fishHP.c_str(), R"("hp": "2000")", "record 2 (Dungeon_Fish): field 'waves[1].hp': must be a number"},
        {fishHP.c_str(), R"("hp": 99999999999999999999)", "field 'waves[1].hp': must be a whole number"},
        {fishHP.c_str(), R"("hp": 18446744073709551615)", "field 'waves[1].hp': is too large"},
        {fishHP.c_str(), R"("hpp": 2000)", "record 2 (Dungeon_Fish): field 'waves[1].hpp': unknown field"},
        {R"("coins": 200, )", "", "record 2 (Dungeon_Fish): field 'waves[1].coins': is missing"},
        {R"("boss": "Dra_Blue")", R"("boss": "Dra_Nope")",
         "record 2 (Dungeon_Fish): field 'waves[1].boss': 'Dra_Nope' is not a known name"},
        {R"("boss": "Dra_Blue")", R"("boss": "GoldPig")",
         "record 2 (Dungeon_Fish): field 'waves[1].boss': GoldPig cannot be a dungeon boss"},
        {R"("wallpaper": "Artic")", R"("wallpaper": 8)",
         "record 2 (Dungeon_Fish): field 'waves[1].wallpaper': must be a text"},
        {R"("welcome": "둘째 상대!")", R"("welcome": "")",
         "record 2 (Dungeon_Fish): field 'waves[1].welcome': is empty"},
        {R"("welcome": "둘째 상대!")",
         R"("welcome": "가나다라마바사아자차카타파하가나다라마바사아자차카타파하가나다라마바사아자차카타파하가나다라마바사아자차카타파하가나다라마바사아자차카타파하가나다라마바사아자차카타파하")",
         "record 2 (Dungeon_Fish): field 'waves[1].welcome': is longer than 80 characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // A fresh string for each case, so that a message left from the case before cannot satisfy
        // the check.
        std::string error;
        EXPECT_EQ(WaveDB::LoadFromText(Replace(DungeonFile(), c.find, c.replace), &error), nullptr);
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

// ---- unit records -----------------------------------------------------------

class WaveDBUnitTest : public ::testing::Test {
protected:
    // The unit table is installed before each test body runs, as the lookups go through
    // DBLocator::Instance().
    void SetUp() override { Install(game); }

    // Static and given the game as a parameter, so that a test can also equip a second game. The
    // table is moved into the locator, which owns it from then on; the returned reference is good
    // only as long as that locator lives.
    static const UnitDB& Install(Game& g) {
        std::string error;
        auto units = UnitDB::LoadFromTexts(UnitFixture(), &error);
        EXPECT_NE(units, nullptr) << error;
        auto& locator = g.CreateObject("persistent").AddComponent<DBLocator>(std::move(units));
        return *locator.UnitTable();
    }

    Game game;
    // Loading needs no game, so this can be built before SetUp() has installed the units. A
    // refused file would leave it null, which is why the tests check it first.
    std::unique_ptr<WaveDB> db = WaveDB::LoadFromText(DungeonFile(), nullptr);
};

TEST_F(WaveDBUnitTest, FieldMonstersAndDungeonBossesResolveToTheirRecords) {
    ASSERT_NE(db, nullptr);
    const UnitDB& units = *DBLocator::Instance()->UnitTable();
    const UnitInfo* slime = db->GetUnitInfo(D::Field, 1);
    ASSERT_NE(slime, nullptr);
    // Addresses are compared here, not contents: the WaveDB must hand out the unit table's own
    // record and not a copy of it.
    EXPECT_EQ(slime, units.GetEnemyDBSlot(S::Slime));
    EXPECT_EQ(db->GetUnitInfo(D::Field, 23), slime);
    EXPECT_EQ(db->GetUnitInfo(D::Field, 5501), slime);  // the monsters go on cycling
    EXPECT_EQ(db->GetUnitInfo(D::Field, 0), slime);
    EXPECT_EQ(db->GetUnitInfo(D::Field, 2), nullptr);  // no skeleton in this unit table
    EXPECT_EQ(db->GetUnitInfo(D::Arena, 1), nullptr);

    EXPECT_EQ(db->GetUnitInfo(D::Dungeon_Fish, 1), units.GetDragonDBSlot(S::Dra_Red));
    EXPECT_EQ(db->GetUnitInfo(D::Dungeon_Fish, 2), units.GetDragonDBSlot(S::Dra_Blue));
    EXPECT_EQ(db->GetUnitInfo(D::Dungeon_Fish, 3), &units.DarkLady());  // not a dragon lookup
    EXPECT_EQ(db->GetUnitInfo(D::Dungeon_Fish, 40), &units.DarkLady());
    // The unit lookup clamps like the health lookup: -1 gives the boss of wave 1, and 40 above
    // gives the boss of wave 3.
    EXPECT_EQ(db->GetUnitInfo(D::Dungeon_Fish, -1), units.GetDragonDBSlot(S::Dra_Red));
}

TEST_F(WaveDBUnitTest, AnotherGamesUnitTableIsNeverAnsweredFromTheCache) {
    ASSERT_NE(db, nullptr);
    const UnitInfo* first = db->GetUnitInfo(D::Dungeon_Fish, 1);
    ASSERT_NE(first, nullptr);
    // Asking twice gives the WaveDB the chance to answer from memory, which sets up the check that
    // follows with another game's table.
    EXPECT_EQ(db->GetUnitInfo(D::Dungeon_Fish, 1), first);
    {
        // While this second game lives, its locator is the current one, and the same WaveDB must
        // answer with its records. When the block ends the first game is current again, and the
        // first record has to come back, not a pointer into the table that is gone.
        Game other;
        const UnitDB& otherUnits = Install(other);
        EXPECT_EQ(db->GetUnitInfo(D::Dungeon_Fish, 1), otherUnits.GetDragonDBSlot(S::Dra_Red));
        EXPECT_EQ(db->GetUnitInfo(D::Field, 1), otherUnits.GetEnemyDBSlot(S::Slime));
    }
    EXPECT_EQ(db->GetUnitInfo(D::Dungeon_Fish, 1), first);
}

TEST_F(WaveDBUnitTest, BossesAreCheckedAgainstTheUnitTable) {
    ASSERT_NE(db, nullptr);
    const UnitDB& units = *DBLocator::Instance()->UnitTable();
    std::string error;
    EXPECT_TRUE(db->CheckBossesAgainst(units, &error)) << error;

    // Slime is a monster and Pet_Asi_Green a pet: neither is a dragon of the table.
    for (const char* skin : {"Slime", "Pet_Asi_Green"}) {
        // Both names are known skins, so the file itself loads; only the comparison with the unit
        // table can refuse them. GoldPig, in contrast, is already refused while loading.
        auto bad = WaveDB::LoadFromText(
            Replace(DungeonFile(), R"("boss": "Dra_Blue")", std::string(R"("boss": ")") + skin + "\""), nullptr);
        ASSERT_NE(bad, nullptr);
        EXPECT_FALSE(bad->CheckBossesAgainst(units, &error));
        // This message names the dungeon without a record number, unlike the loader's messages,
        // because the check works on the finished pools.
        EXPECT_EQ(error, std::string("assets/waves/dungeons.json: record Dungeon_Fish: field 'waves[1].boss': ") +
                             skin + " is not a dragon of the unit table");
    }
}

// ---- the shipped dungeons ---------------------------------------------------

TEST(WaveDBContentTest, ShippedDungeonsAreCompleteAndTheirBossesExist) {
    const WaveDB& db = Shipped();
    ASSERT_TRUE(db.Ready()) << db.LoadError();
    std::string error;
    auto units = UnitDB::LoadFromAssets(&error);
    ASSERT_NE(units, nullptr) << error;
    EXPECT_TRUE(db.CheckBossesAgainst(*units, &error)) << error;
    EXPECT_EQ(db.GetPvpWallpaperName(), WallpaperType::Arena);
    for (D d : StoryDungeons()) {
        const auto* pools = db.GetDungeonWavePool(d);
        ASSERT_NE(pools, nullptr) << ToString(d);
        // The last wave's number equals the pool's size, since waves count from 1.
        EXPECT_EQ(db.GetLastWaveCountForDungeon(d), static_cast<int>(pools->size()));
    }
}

TEST(WaveDBContentTest, StoryBossesStandWhereTheEpisodesExpectThem) {
    const WaveDB& db = Shipped();
    // Pools are stored in wave order, so the back element is the boss of the dungeon's last wave.
    auto last = [&](D d) { return db.GetDungeonWavePool(d)->back().theSkinName; };
    // The last-boss episodes, and the ending, which follows the dark queen's fall.
    EXPECT_EQ(last(D::Dungeon_Fish), S::Dra_Sea);
    EXPECT_EQ(last(D::Dungeon_Earth), S::Dra_Land_Vol);
    EXPECT_EQ(last(D::Dungeon_Town), S::Dra_Land_Castle);
    EXPECT_EQ(last(D::Dungeon_Shrine), S::Dra_Asi_Sin);
    EXPECT_EQ(last(D::Dungeon_Dark), S::DarkLady);

    // The skeleton dragon sends the player away until the shrine is cleared and
    // meeting it is what opens the shrine: it must stand in the dark temple,
    // before the last wave, and never in the shrine, which could not be cleared.
    std::map<D, int> skeletonWaves;
    for (D d : StoryDungeons()) {
        const auto& pools = *db.GetDungeonWavePool(d);
        for (std::size_t i = 0; i < pools.size(); ++i) {
            // Stored as a wave number, hence the + 1. If the dragon stood twice in one dungeon the
            // later wave would remain, so the comparison with the last wave below covers that case
            // too.
            if (pools[i].theSkinName == S::Dra_Skeleton) skeletonWaves[d] = static_cast<int>(i) + 1;
            if (pools[i].theSkinName == S::DarkLady) {
                EXPECT_EQ(d, D::Dungeon_Dark) << "wave " << i + 1;
            }
        }
    }
    // One entry means one dungeon. Together with the next check this says that the dragon stands
    // in the dark temple and nowhere else.
    ASSERT_EQ(skeletonWaves.size(), 1u);
    ASSERT_EQ(skeletonWaves.count(D::Dungeon_Dark), 1u);
    EXPECT_LT(skeletonWaves[D::Dungeon_Dark], db.GetLastWaveCountForDungeon(D::Dungeon_Dark));
}

TEST(WaveDBContentTest, BossesGrowWithinADungeonAndAlongTheDungeonOrder) {
    const WaveDB& db = Shipped();
    std::int64_t previousFirst = 0;
    for (D d : StoryDungeons()) {
        SCOPED_TRACE(ToString(d));
        const auto& pools = *db.GetDungeonWavePool(d);
        // The first bosses must rise strictly from dungeon to dungeon. Starting from 0 also
        // demands that the very first one has some health.
        EXPECT_GT(pools.front().hpBossCollectable, previousFirst);
        previousFirst = pools.front().hpBossCollectable;
        // A new set for each dungeon: a boss may return in another dungeon, but not twice within
        // one.
        std::set<CharSkinName> seen;
        for (std::size_t i = 0; i < pools.size(); ++i) {
            EXPECT_TRUE(seen.insert(pools[i].theSkinName).second) << "boss twice: " << ToString(pools[i].theSkinName);
            EXPECT_FALSE(pools[i].WelcomeMsg().empty());
            // The first wave has no predecessor to compare with, but it still has to pass the two
            // checks above. From wave 2 on equal figures are allowed; only a drop fails.
            if (i == 0) continue;
            EXPECT_GE(pools[i].hpBossCollectable, pools[i - 1].hpBossCollectable) << "wave " << i + 1;
            EXPECT_GE(pools[i].coinDrop, pools[i - 1].coinDrop) << "wave " << i + 1;
        }
    }
    // The dark temple's queen stands at the end of the normal run: as strong as
    // the field's boss of wave 500 or more, below the first boss of the hard run's first dungeon.
    const std::int64_t lady = db.GetDungeonWavePool(D::Dungeon_Dark)->back().hpBossCollectable;
    // Boss(500) is 11323200000, the monster boss that closes the field's normal run, so retuning
    // that wave can also break this dungeon check.
    EXPECT_GE(lady, Boss(500));
    EXPECT_LT(db.GetDungeonWavePool(D::Dungeon_Shrine)->back().hpBossCollectable, lady);
}

// ---- the designers' view ----------------------------------------------------

std::vector<std::string> Lines(const std::string& text) {
    // getline drops the line ends and yields no extra empty line after a final one, so the counts
    // below are exactly the header plus one line for each wave.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(WaveTableViewTest, CsvListsEveryFieldWave) {
    const auto lines = Lines(FormatWaveTable(Shipped(), true));
    // The header takes index 0, which puts wave n at lines[n]: 5500 waves give 5501 lines, and the
    // last wave is lines[kLast].
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kLast) + 1);
    EXPECT_EQ(lines[0], "wave,monster,quota,coins,normal_hp,boss_hp");
    EXPECT_EQ(lines[1], "1,Slime,5,1,431,2157");
    EXPECT_EQ(lines[4], "4,Skeleton_Warrior,8,8," + std::to_string(Normal(4)) + "," + std::to_string(Boss(4)));
    EXPECT_EQ(lines[6], "6,Slime_Girl,10,20," + std::to_string(Normal(6)) + "," + std::to_string(Boss(6)));
    EXPECT_EQ(lines[501], "501,Slime_Ghost,10,15000000,1082717914,10827179136");
    EXPECT_EQ(lines[kLast], "5500,Lich_Lord,10,60186535612,2754922868351,137746143417539");
}

TEST(WaveTableViewTest, TextIsAligned) {
    const auto lines = Lines(FormatWaveTable(Shipped(), false));
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kLast) + 1);
    // Numbers are right-aligned up to the last column, so every line is as long
    // as the header and the monster column starts at the same place.
    const auto monsterAt = lines[0].find("monster");
    // Starts after the header, whose length and monster column are the measure for the other
    // lines. A number too wide for its column would lengthen its line and fail here with that line
    // shown.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        ASSERT_EQ(lines[i].size(), lines[0].size()) << lines[i];
        ASSERT_NE(lines[i][monsterAt], ' ') << lines[i];
        ASSERT_EQ(lines[i][monsterAt - 1], ' ') << lines[i];
    }
    // The wave number is right-aligned and two blanks part it from the monster. With the monster
    // column at 6, for example, the line starts with 3 blanks, "1" and 2 blanks, which makes 6,
    // and then the five letters of Slime.
    EXPECT_EQ(lines[1].substr(0, monsterAt + 5), std::string(monsterAt - 3, ' ') + "1  Slime");
}

}  // namespace
}  // namespace ew
