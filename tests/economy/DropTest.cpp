/*
 * Tests how drops are decided: dice for chances, chance rows raised by sockets, battle coins by
 * arena rank, and the pity counter that ends a run of bad luck. The early tests call the handlers
 * and static functions directly. Those built on DropWorld first set up a game with its managers,
 * because the code under test also reaches the database and the game manager through static
 * access. Pity counts are followed from single failures through to the save record.
 */
#include <gtest/gtest.h>

#include "core/Mng_Game.h"
#include "core/ObserverLocator.h"
#include "data/DBLocator.h"
#include "data/UnitDB.h"
#include "data/DropChance.h"
#include "economy/Mng_Drop.h"
#include "economy/UnfixedDropHandler.h"
#include "economy/UserProperty.h"
#include "platform/Game.h"
#include "platform/Random.h"
#include "savedata/Container_SaveData.h"

namespace ew {
namespace {

// A value is read in percent, and each full hundred is one sure drop. So 250 gives two drops and a
// third in half of the rolls, and 30 gives one drop in 30 % of them. Negative values give none,
// and a huge value stops at kMaxDropsPerRoll instead of overflowing the integer.
TEST(DropDice, WholeHundredsAreCertainAndTheRestIsOneChance) {
    struct Case {
        float value;
        int low, high;  // bounds of what a roll may answer
        double meanAbove;  // share of rolls answering `high`
    };
    for (const Case& c : {Case{250, 2, 3, 0.5}, Case{100, 1, 1, 1}, Case{0, 0, 0, 1}, Case{-20, 0, 0, 1},
                          Case{30, 0, 1, 0.3}, Case{1e30f, UnfixedDropHandler::kMaxDropsPerRoll,
                                                    UnfixedDropHandler::kMaxDropsPerRoll, 1}}) {
        // Each row starts with its own Game, so reordering or adding rows does not disturb the
        // dice of the others.
        Game game(7);
        int high = 0;
        for (int i = 0; i < 4000; ++i) {
            const int n = UnfixedDropHandler::RollDice(c.value, game.random());
            ASSERT_GE(n, c.low) << c.value;
            ASSERT_LE(n, c.high) << c.value;
            high += n == c.high;
        }
        // With 4000 rolls the share of a 50 % chance has a standard deviation of about 0.008, so
        // 0.03 leaves ample room while still catching a wrong chance.
        EXPECT_NEAR(high / 4000.0, c.meanAbove, 0.03) << c.value;
    }
}

// Coins and the soul piece multiplier add up: 10 + 1 + 4 = 15 and 5 + 2 + 3 = 10. The item chance
// is scaled by the summed percentages instead. The unit type comes from the default row, not from
// the Any of the bonuses.
TEST(DropChances, SocketsRaiseTheDefaultRows) {
    UnfixedDropHandler h({DropChance{UnitType::Mob_Normal, 10, 1, 10, 5}});
    EXPECT_TRUE(h.RowsToApply().empty());
    h.OnPetChange(DropChance{UnitType::Any, 1, 0, 30, 2});  // no player table yet: nothing computed
    EXPECT_EQ(h.RowsToApply().size(), 1u);
    EXPECT_EQ(h.RowsToApply()[0].chance_Item, 0);
    h.OnPlayerSkinChange(DropChance{UnitType::Any, 4, 0, 20, 3});
    const DropChance& r = h.RowsToApply()[0];
    EXPECT_EQ(r.theUnitType, UnitType::Mob_Normal);
    EXPECT_FLOAT_EQ(r.chance_Coin, 15);
    EXPECT_FLOAT_EQ(r.chance_Jewel, 1);
    EXPECT_FLOAT_EQ(r.chance_Item, 15);  // 10 x (1 + (20 + 30) %)
    EXPECT_FLOAT_EQ(r.multiplier_Soulpiece, 10);
    // Taking the pet off leaves the player's 20 %, so the item chance is 10 x 1.2 = 12. The row is
    // fetched anew because the reference above may not outlive a recalculation.
    h.OnPetChange(std::nullopt);
    EXPECT_FLOAT_EQ(h.RowsToApply()[0].chance_Item, 12);
}

// Exactly one row is demanded for each type in both tables, so a duplicate fails just like a gap.
// The second half shows that a row lacking its multiplier is refused, with table, index and field
// named.
TEST(DropChances, ShippedTablesHaveARowForEveryDyingUnitType) {
    std::string error;
    auto t = DropChance::LoadEmbedded(&error);
    ASSERT_TRUE(t) << error;
    for (const auto* rows : {&t->fixed, &t->unfixed})
        for (UnitType u : {UnitType::Mob_Tutorial, UnitType::Mob_Normal, UnitType::Mob_Boss_Normal,
                           UnitType::Mob_Boss_Collectable})
            EXPECT_EQ(std::count_if(rows->begin(), rows->end(), [&](const DropChance& d) { return d.theUnitType == u; }), 1);
    EXPECT_FALSE(DropChance::ParseTables(R"({"fixed":[{"unitType":"Mob_Normal","coin":1,"jewel":0,"item":0}],"unfixed":[]})",
                                         &error));
    EXPECT_NE(error.find("fixed[0]: soulPieceMultiplier: missing"), std::string::npos) << error;
}

// A lower normalized rank is a better one and pays more. A rank lying on a bound already gets the
// better amount: 0.8 pays 3 where 0.81 pays 2, and 0.05 pays 6 where 0.06 pays 5.
TEST(BattleCoins, NormalizedRankBoundsAreExclusive) {
    struct Case {
        float rank;
        std::int64_t coins;
    };
    for (const Case& c : {Case{1.0f, 2}, Case{0.81f, 2}, Case{0.8f, 3}, Case{0.41f, 3}, Case{0.4f, 4}, Case{0.2f, 5},
                          Case{0.06f, 5}, Case{0.05f, 6}, Case{0.0f, 6}})
        EXPECT_EQ(Mng_Drop::BattleCoinsForNormalizedRank(c.rank), c.coins) << c.rank;
}

// The game owns the managers, so the raw pointers are valid for as long as the fixture lives. They
// are filled in the constructor body, after the game member has been built.
class DropWorld : public ::testing::Test {
protected:
    DropWorld() {
        auto& persistent = game.CreateObject("GameManagers");
        persistent.AddComponent<DBLocator>();
        persistent.AddComponent<Mng_Game>(BuildSwitches{});
        up = &persistent.AddComponent<UserProperty>();
        drop = &persistent.AddComponent<Mng_Drop>();
    }
    Game game{3};
    UserProperty* up = nullptr;
    Mng_Drop* drop = nullptr;
};

TEST_F(DropWorld, ZeroBoardSizeNeverGivesTheTopAmountAndAFlaggedPlayerGetsOne) {
    // 0 / 0 would be a NaN that slips past every bound to the top amount, 6.
    drop->SetArenaStanding(0, 0);
    EXPECT_EQ(drop->CalcBattleCoinDropAmountForWin(), 2);
    drop->SetArenaStanding(3, 0);
    EXPECT_EQ(drop->CalcBattleCoinDropAmountForWin(), 2);
    drop->SetArenaStanding(3, 60);  // 0.05: the top bound is exclusive
    EXPECT_EQ(drop->CalcBattleCoinDropAmountForWin(), 6);
    // 4 / 60 is about 0.067, just past the top bound, so the amount falls by one.
    drop->SetArenaStanding(4, 60);
    EXPECT_EQ(drop->CalcBattleCoinDropAmountForWin(), 5);
    // The standing is still 4 of 60, which paid 5 a moment ago, so the flag overrides the rank.
    Mng_Game::Instance()->Guard().isSheHackedBefore = true;
    EXPECT_EQ(drop->CalcBattleCoinDropAmountForWin(), 1);
}

TEST_F(DropWorld, PityMakesTheRollCertainAfterEnoughFailuresAndOwnedDragonsAreNotCounted) {
    // The teen dragon: 50 % and three failures allowed.
    const UnitInfo& teen = *DBLocator::S_unitDB().GetDragonDBSlot(CharSkinName::Dra_Basic_Teen);
    ASSERT_FLOAT_EQ(teen.MaxDropFailureCount(), 3);
    UnluckyPlayerHelper& h = drop->UnfixedHandler().Helper();
    // The chance is read before each failure is recorded, so it is still the plain one after 0, 1
    // and 2 failures. Only the third brings it to 100.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(h.GetAdjustedChance(teen), teen.SoulPieceDropChance());
        h.RecordFailure(CharSkinName::Dra_Basic_Teen, false);
    }
    EXPECT_FLOAT_EQ(h.GetAdjustedChance(teen), 100);
    h.RecordSuccess(CharSkinName::Dra_Basic_Teen);
    EXPECT_EQ(h.FailureCount(CharSkinName::Dra_Basic_Teen), 0);
    // The second argument tells that the dragon is already owned, and such a failure leaves the
    // count at 0.
    h.RecordFailure(CharSkinName::Dra_Basic_Teen, true);
    EXPECT_EQ(h.FailureCount(CharSkinName::Dra_Basic_Teen), 0);

    // The record travels in the save once loading has finished.
    h.RecordFailure(CharSkinName::Dra_Blue, false);
    drop->OnLoad();
    Container_SaveData record;
    // The observer fills the record passed to it. Only Dra_Blue, code 5, appears with its one
    // failure, as the teen dragon's count was cleared before.
    ObserverLocator::Instance().Save_Load_RequestMonitor().NotifyObserver(record, ObservableState::SaveRequest);
    ASSERT_TRUE(record.unluckyPlayerRecord);
    EXPECT_EQ(*record.unluckyPlayerRecord, (std::map<std::int32_t, std::int32_t>{{5, 1}}));
}

// Each dragon keeps its own count, whatever order the failures come in, and a
// success clears only its own; a loaded record goes on counting from where it was.
TEST_F(DropWorld, PityCountsAreKeptPerDragon) {
    UnluckyPlayerHelper h;
    const CharSkinName blue = CharSkinName::Dra_Blue, teen = CharSkinName::Dra_Basic_Teen, red = CharSkinName::Dra_Red;
    for (CharSkinName s : {red, blue, teen, blue, red, blue}) h.RecordFailure(s, false);
    EXPECT_EQ(h.FailureCount(blue), 3);
    EXPECT_EQ(h.FailureCount(teen), 1);
    EXPECT_EQ(h.FailureCount(red), 2);
    h.RecordSuccess(teen);
    h.RecordSuccess(teen);  // nothing left to clear
    EXPECT_EQ(h.FailureCount(teen), 0);
    EXPECT_EQ(h.FailureCount(blue), 3);
    EXPECT_EQ(h.CreateRecord(), (std::map<std::int32_t, std::int32_t>{{static_cast<std::int32_t>(blue), 3},
                                                                      {static_cast<std::int32_t>(red), 2}}));

    UnluckyPlayerHelper loaded;
    loaded.LoadRecord({{static_cast<std::int32_t>(red), 4}, {static_cast<std::int32_t>(teen), 0}});
    loaded.RecordFailure(red, false);
    loaded.RecordFailure(teen, false);
    EXPECT_EQ(loaded.FailureCount(red), 5);
    EXPECT_EQ(loaded.FailureCount(teen), 1);
}

// An Mng_Drop with empty tables has no row for the dead unit's type. Both handlers must then leave
// the result untouched and use up no random numbers.
TEST_F(DropWorld, AMissingRowIsSkipped) {
    Mng_Drop& bare = game.CreateObject("bare").AddComponent<Mng_Drop>(std::vector<DropChance>{}, std::vector<DropChance>{});
    DropResult r;
    r.theUnitTypeOfDead = UnitType::Mob_Normal;
    Random dice(11);
    // A copy taken before the calls. Any roll would move the original on, and the next numbers of
    // the two would differ.
    const Random unrolled = dice;
    bare.FixedHandler().MakeDrop(r, bare, dice);
    bare.UnfixedHandler().MakeDrop(r, bare, dice);
    EXPECT_EQ(dice.NextU64(), Random(unrolled).NextU64()) << "skipped before any roll";
    EXPECT_EQ(r.num_Coin, 0);
    EXPECT_EQ(r.num_Jewel, 0);
    EXPECT_TRUE(r.itemNames.empty());
    EXPECT_EQ(r.num_SoulPiece, 0);
}

}  // namespace
}  // namespace ew
