/*
 * Checks the wallet of coins, jewels, battle coins and soul pieces: its limits, the notices it
 * sends, its saved rows and the shared ways rewards enter it. Credits arrive singly, as a drop, as
 * a reward box, or by a request that a reward board may take instead. The fixture builds the
 * database, wallet and item stock on one object and listens for five kinds of change, so a test
 * can clear the counts and then see whether an action announced anything. The soul-piece tests add
 * the episode and tutorial managers, which react when a dragon becomes complete.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/GameRequests.h"
#include "core/ObserverLocator.h"
#include "data/DBLocator.h"
#include "data/UnitDB.h"
#include "economy/Mng_Item.h"
#include "economy/UserProperty.h"
#include "platform/Assets.h"
#include "platform/Game.h"
#include "savedata/Container_SaveData.h"
#include "story/Mng_Episode.h"
#include "story/Mng_Tutorial.h"
#include "ui/NotEnoughJewelPopup.h"

namespace ew {
namespace {

// Reading seen[...] for a kind that has not come adds a zero entry, so a test that asks for
// seen.empty() must do so before any such read.
struct Counter : IObserver<> {
    std::map<ObservableState, int> seen;
    void OnNotify(ObservableState s) override { ++seen[s]; }
};

class Wallet : public ::testing::Test {
protected:
    Wallet() {
        auto& persistent = game.CreateObject("GameManagers");
        persistent.AddComponent<DBLocator>();
        up = &persistent.AddComponent<UserProperty>();
        items = &persistent.AddComponent<Mng_Item>();
        // Registers for the five kinds listed, so an empty map speaks for these five alone and not
        // for other notices.
        ObserverLocator::Instance().ObserverMonitorGeneral().RegisterAsObserver(
            &events, {ObservableState::NumCoinChange, ObservableState::NumJewelChange, ObservableState::NumPvpCoinChange,
                      ObservableState::NumSoulPieceChange, ObservableState::RedDragonOwned});
    }
    Game game;
    UserProperty* up = nullptr;
    Mng_Item* items = nullptr;
    Counter events;
};

TEST_F(Wallet, CoinsSaturateAtTheCapAndNotifyOnlyOnRealChanges) {
    // Loaded one short of the cap and the counts cleared, so the change counted below comes from
    // AddCoin(1) alone.
    up->LoadNumCoin(UserProperty::kMaxCoin - 1);
    events.seen.clear();
    up->AddCoin(1);
    EXPECT_EQ(up->NumCoin(), 5'000'000'000'000'000);
    up->AddCoin(INT64_MAX);  // would overflow without saturation
    up->AddCoin(7);
    EXPECT_EQ(up->NumCoin(), UserProperty::kMaxCoin);
    // The adds of INT64_MAX and 7 met a full wallet and changed nothing, so they stay silent; so
    // do the setters below, which store the 0 already there.
    EXPECT_EQ(events.seen[ObservableState::NumCoinChange], 1);
    up->SetNumJewel(0);
    up->SetNumBattleCoin(0);
    EXPECT_EQ(events.seen[ObservableState::NumJewelChange], 0);
    EXPECT_EQ(events.seen[ObservableState::NumPvpCoinChange], 0);
}

TEST_F(Wallet, SpendsAboveTheBalanceOrNegativeAreRefusedAndChangeNothing) {
    up->AddCoin(100);
    up->AddBattleCoin(5);
    events.seen.clear();
    EXPECT_FALSE(up->SpendCoin(101));
    // A negative amount lies below the balance and would add coins if subtracted, so it needs its
    // own refusal.
    EXPECT_FALSE(up->SpendCoin(-1));
    EXPECT_FALSE(up->SpendBattleCoin(6));
    EXPECT_FALSE(up->SpendBattleCoin(-3));
    EXPECT_EQ(up->NumCoin(), 100);
    EXPECT_EQ(up->NumBattleCoin(), 5);
    EXPECT_TRUE(events.seen.empty()) << "a refused spend announces no change";
    // Spending the exact balance is allowed and leaves 0.
    EXPECT_TRUE(up->SpendCoin(100));
    EXPECT_TRUE(up->SpendBattleCoin(5));
    EXPECT_EQ(up->NumCoin(), 0);
    EXPECT_EQ(up->NumBattleCoin(), 0);
}

TEST_F(Wallet, TrySpendJewelOpensTheBoardWhenShort) {
    auto& popup = game.CreateObject("popup").AddComponent<NotEnoughJewelPopup>();
    up->AddJewel(9);
    // The board comes up once, for the spend of 10 against 9. Spending 0 or the exact balance
    // succeeds without it.
    EXPECT_FALSE(up->TrySpendJewel(10));
    EXPECT_EQ(up->NumJewel(), 9);
    EXPECT_EQ(popup.TimesActivated(), 1);
    EXPECT_TRUE(up->TrySpendJewel(0));
    EXPECT_TRUE(up->TrySpendJewel(9));
    EXPECT_EQ(up->NumJewel(), 0);
    EXPECT_EQ(popup.TimesActivated(), 1);
}

TEST_F(Wallet, OneCreditPathHandsOutEachShareOnceAndSkipsWhatCannotBeHeld) {
    DropResult drop;
    drop.num_Coin = 30;
    drop.num_Jewel = 2;
    drop.num_arenaCoin = 4;
    // The repeated name counts twice, giving 2 potions; Unknown has no place in the stock and is
    // skipped without holding up the rest.
    drop.itemNames = {ItemName::Bster_2_Coin, ItemName::Bster_2_Coin, ItemName::Unknown};
    drop.theSkinNameForDead = CharSkinName::Dra_Air_Bird;
    drop.num_SoulPiece = 3;
    struct Case {
        UserProperty::DropShare share;
        std::int64_t coins, jewels, battleCoins;
        int potions, pieces;
    };
    // Holdings and SoulPieces split All without overlap: the first leaves out the 3 pieces, the
    // second takes nothing else. A drop can thus be paid in two steps without paying a part twice.
    for (const Case& c : {Case{UserProperty::DropShare::All, 30, 2, 4, 2, 3},
                          Case{UserProperty::DropShare::Holdings, 30, 2, 4, 2, 0},
                          Case{UserProperty::DropShare::SoulPieces, 0, 0, 0, 0, 3}}) {
        up->ResetToNewGame();
        items->ResetStock();
        UserProperty::Credit(drop, c.share, false);
        EXPECT_EQ(up->NumCoin(), c.coins);
        EXPECT_EQ(up->NumJewel(), c.jewels);
        EXPECT_EQ(up->NumBattleCoin(), c.battleCoins);
        EXPECT_EQ(items->Quantity(ItemName::Bster_2_Coin), c.potions);
        EXPECT_EQ(up->GetDraSoulPieceCount(CharSkinName::Dra_Air_Bird), c.pieces);
    }

    // A fixed reward: amounts of zero or less and items outside the pool change nothing.
    up->ResetToNewGame();
    items->ResetStock();
    events.seen.clear();
    RewardBox box;
    box.numCoin = -5;
    box.numJewel = 0;
    // AutoTouch with 0 and the unknown 999 are passed over, and the valid red potions listed with
    // them must still arrive.
    box.itemNameAndQties = RewardBox::ItemQties{{ItemName::AutoTouch, 0}, {static_cast<ItemName>(999), 3}, {ItemName::Berserker, 2}};
    UserProperty::Credit(box);
    EXPECT_EQ(up->NumCoin(), 0);
    EXPECT_EQ(events.seen[ObservableState::NumCoinChange] + events.seen[ObservableState::NumJewelChange], 0);
    EXPECT_EQ(items->Quantity(ItemName::Berserker), 2);
    EXPECT_EQ(items->Quantity(ItemName::AutoTouch), 0);
}

TEST_F(Wallet, ARewardBoardAnswersBeforeTheWalletWhicheverCameFirst) {
    RewardBox box;
    box.numJewel = 7;
    std::vector<std::string> shown;
    auto& board = game.CreateObject("board");
    // The wallet was created earlier by the fixture, yet the board gets the request. The answer is
    // tied to the board object and lapses when that object is destroyed.
    GameRequests::Of(game).rewardBoard.Answer(board, [&](const std::string& text, const RewardBox&) { shown.push_back(text); });
    GameRequests::Of(game).rewardBoard.Raise("보상", box);
    EXPECT_EQ(shown, std::vector<std::string>{"보상"});
    EXPECT_EQ(up->NumJewel(), 0);  // the board hands it out when confirmed, not the wallet

    game.Destroy(board);
    // Lets a frame pass so that the destruction has taken effect before the next request.
    game.Step();
    GameRequests::Of(game).rewardBoard.Raise("보상", box);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(up->NumJewel(), 7);  // no board any more: handed out at once
}

TEST_F(Wallet, StealCoinTakesTheSinglePrecisionFivePercent) {
    struct Case {
        std::int64_t held, left;
    };
    // Up to 10000 nothing is taken, and a negative balance stays as it is. Above that the share is
    // cut to whole coins: 5% of 10001 is 500.05, so 500 go and 9501 stay. At the cap the float
    // gives 250,000,013,524,992 instead of an even 250 trillion.
    for (const Case& c : {Case{-5, -5}, Case{0, 0}, Case{10000, 10000}, Case{10001, 9501}, Case{20000, 19000},
                          Case{123456789, 117283950},  // 6172839.45 as float is 6172839.5 -> 6172839
                          Case{UserProperty::kMaxCoin, 4'749'999'986'475'008}}) {
        up->LoadNumCoin(c.held);
        up->StealCoin();
        EXPECT_EQ(up->NumCoin(), c.left) << "held " << c.held;
    }
}

TEST_F(Wallet, SaveRowsRoundTripAndUnknownOrOversizedRowsAreHandled) {
    up->AddCoin(42);
    up->AddJewel(7);
    up->AddBattleCoin(3);
    up->AddSoulPiece(CharSkinName::Dra_Air_Bird, 2);
    up->AddSoulPiece(CharSkinName::Pet_Sleep, 4);
    Container_SaveData record;
    ObserverLocator::Instance().Save_Load_RequestMonitor().NotifyObserver(record, ObservableState::SaveRequest);
    EXPECT_EQ(record.numCoin, 42);
    EXPECT_EQ(record.numJewel, 7);
    EXPECT_EQ(record.numBattleCoin, 3);
    ASSERT_TRUE(record.skinsThatIHave && record.petsThatIHave);
    EXPECT_EQ(record.skinsThatIHave->front(), (std::array<std::int32_t, 2>{1, 0}));  // the default-owned array first

    // A second game with a new wallet, so the pieces it holds afterwards come from the rows loaded
    // into it.
    Game other;
    auto& p = other.CreateObject("GameManagers");
    p.AddComponent<DBLocator>();
    auto& loaded = p.AddComponent<UserProperty>();
    auto rows = *record.skinsThatIHave;
    rows.push_back({static_cast<std::int32_t>(CharSkinName::Slime), 5});  // no record: skipped
    rows.push_back({static_cast<std::int32_t>(CharSkinName::Dra_Blue), 999});  // clamped to what it needs
    loaded.LoadSkinPossessionData(rows);
    loaded.LoadPetPossessionData(*record.petsThatIHave);
    // The same number of rows as before: the Slime row made no new record.
    EXPECT_EQ(loaded.CreateDraSoulPiecePossessionData().size(), record.skinsThatIHave->size());
    EXPECT_EQ(loaded.GetDraSoulPieceCount(CharSkinName::Dra_Air_Bird), 2);
    EXPECT_EQ(loaded.GetDraSoulPieceCount(CharSkinName::Dra_Blue), loaded.GetDraSoulPiece(CharSkinName::Dra_Blue)->RequiedQtyToOwn());
    EXPECT_EQ(loaded.GetPetSoulPiece(CharSkinName::Pet_Sleep)->CurQty(), 4);
    EXPECT_EQ(loaded.GetDraSoulPiece(CharSkinName::Slime), nullptr);
}

TEST_F(Wallet, EveryCollectableDragonAndPetHasOneRecordInItsGradesArray) {
    const UnitDB& db = DBLocator::S_unitDB();
    const auto& t = up->Tables();
    const std::pair<CollectableSkinGrade, const std::vector<SoulPiece>*> arrays[] = {
        {CollectableSkinGrade::DefalutOwned, &t.defaultOwned}, {CollectableSkinGrade::Normal, &t.normal},
        {CollectableSkinGrade::Rare, &t.rare}, {CollectableSkinGrade::Variety, &t.variety},
        {CollectableSkinGrade::Legend, &t.legend}};
    std::size_t records = 0;
    for (const auto& [grade, arr] : arrays)
        for (const SoulPiece& sp : *arr) {
            ++records;
            const UnitInfo* info = db.GetDragonDBSlot(sp.TheSkinName());
            ASSERT_NE(info, nullptr) << ToString(sp.TheSkinName());
            EXPECT_EQ(info->TheSkinGrade(), grade) << ToString(sp.TheSkinName());
        }
    std::size_t collectable = 0;
    // Relies on the grades from DefalutOwned to Legend forming one unbroken run of the enum.
    for (const auto& d : db.DraInfos())
        if (d.TheSkinGrade() >= CollectableSkinGrade::DefalutOwned && d.TheSkinGrade() <= CollectableSkinGrade::Legend)
            ++collectable;
    // The parser refuses a second record for a skin, so equal totals mean that no collectable
    // dragon is left out.
    EXPECT_EQ(records, collectable);
    EXPECT_EQ(t.pet.size(), db.PetInfos().size());
    for (const auto& p : db.PetInfos()) EXPECT_NE(up->GetPetSoulPiece(p.TheSkinName()), nullptr);
    EXPECT_TRUE(up->IsOwned(CharSkinName::Dra_Basic_Baby));
    EXPECT_EQ(up->GetNumOfOwnedDraSkin(CollectableSkinGrade::DefalutOwned), 1);
    EXPECT_EQ(up->GetNumOfOwnedDraSkin(CollectableSkinGrade::Normal), 0);
}

TEST(SoulPieceTableText, BadRecordsAreRefusedWithTheirPlace) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Lacks the braces and Pet, which are added for the accepted text at the end.
    const char* empty = R"("DefalutOwned":[],"Normal":[],"Rare":[],"Variety":[],"Legend":[])";
    // For a repeat the later record is blamed, even across arrays: Dra_Red in Normal passes and
    // Rare[0] is reported.
    for (const Case& c : {
             Case{"[]", "not a JSON object"},
             Case{R"({"Normal":[]})", "DefalutOwned: missing array"},
             Case{R"({"DefalutOwned":[],"Normal":[{"skin":"Dra_Nope","required":1}],"Rare":[],"Variety":[],"Legend":[],"Pet":[]})",
                  "Normal[0]: skin: unknown name Dra_Nope"},
             Case{R"({"DefalutOwned":[],"Normal":[{"skin":"Pet_Sleep","required":1}],"Rare":[],"Variety":[],"Legend":[],"Pet":[]})",
                  "is a pet"},
             Case{R"({"DefalutOwned":[],"Normal":[{"skin":"Dra_Red","required":1}],"Rare":[{"skin":"Dra_Red","required":1}],"Variety":[],"Legend":[],"Pet":[]})",
                  "Rare[0]: skin: Dra_Red has a second record"},
             Case{R"({"DefalutOwned":[],"Normal":[{"skin":"Dra_Red","required":-1}],"Rare":[],"Variety":[],"Legend":[],"Pet":[]})",
                  "Normal[0]: required: out of range"},
         }) {
        std::string error;
        EXPECT_FALSE(UserProperty::ParseSoulPieceTables(c.text, &error).has_value()) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_NE(error.find("assets/collection/soulpieces.json"), std::string::npos);
    }
    std::string ok = std::string("{") + empty + R"(,"Pet":[]})";
    // A null error pointer is allowed, and empty arrays are valid as long as the six are present.
    EXPECT_TRUE(UserProperty::ParseSoulPieceTables(ok, nullptr).has_value());
}

class SoulPieces : public Wallet {
protected:
    SoulPieces() {
        auto& m = game.CreateObject("managers");
        episodes = &m.AddComponent<Mng_Episode>();
        tutorial = &m.AddComponent<Mng_Tutorial>();
    }
    Mng_Episode* episodes = nullptr;
    Mng_Tutorial* tutorial = nullptr;
};

TEST_F(SoulPieces, AddsClampAndCompletionRunsOnce) {
    SoulPiece& sp = *up->GetDraSoulPiece(CharSkinName::Dra_Air_Bird);
    const int req = sp.RequiedQtyToOwn();
    // One piece short, so of the 5 added below just 1 can count and the quantity stops at the
    // required number.
    sp.LoadSoulPieceData(req - 1);
    events.seen.clear();
    sp.AddSoulPiece(0, true);
    sp.AddSoulPiece(-4, true);
    EXPECT_EQ(events.seen[ObservableState::NumSoulPieceChange], 0);
    sp.AddSoulPiece(5, true);
    EXPECT_EQ(sp.CurQty(), req);
    EXPECT_EQ(sp.RemainingQtyToOwn(), 0);
    // The evolution, then the tutorial's word on the first complete dragon.
    EXPECT_EQ(episodes->EpisodesRequested(), 2);
    EXPECT_TRUE(tutorial->IsTutCompleted(Tut_Goal::EatingFirstSoulPiece));
    sp.AddSoulPiece(1, true);  // owned: nothing more
    // One notice in total, for the completing add; the adds of 0, -4 and the later 1 send none.
    EXPECT_EQ(events.seen[ObservableState::NumSoulPieceChange], 1);
    EXPECT_EQ(episodes->EpisodesRequested(), 2);
}

// Each of the two dragons brings its own gift on completion: 5 red potions for one, and for the
// other 50 jewels that would wait on a reward board if there were one.
TEST_F(SoulPieces, TeenPaysRedPotionsEvenWithoutEvolutionAndRedPaysJewelsAfterItsEvent) {
    up->AddSoulPiece(CharSkinName::Dra_Basic_Teen, 100, false);
    EXPECT_EQ(episodes->EpisodesRequested(), 1);  // the tutorial's first complete dragon, no evolution
    EXPECT_EQ(items->Quantity(ItemName::Berserker), 5);
    up->AddSoulPiece(CharSkinName::Dra_Red, 100, true);
    EXPECT_EQ(events.seen[ObservableState::RedDragonOwned], 1);
    EXPECT_EQ(up->NumJewel(), 50);  // no board in this scene: handed out at once
    // The default Dra_Basic_Baby, then Dra_Basic_Teen and Dra_Red.
    EXPECT_EQ(up->NumOwnedSkins(), 3);
}

}  // namespace
}  // namespace ew
