/*
 * Runs the real playground and checks what each popup holds, who may close it, when it closes by
 * itself and what it then pays. A boss drop or a reward box is handed to a board, which keeps it
 * until a touch, the back key or an idle timer confirms it; the test then compares purse, items,
 * soul pieces, requested episodes and the wave. Frames run at forty per second, and a queued touch
 * or key acts with the next one. An episode makes the boards wait, so tests that start one usually
 * play it through before going on. Purse, stock and boards are shared by all steps of a session,
 * which is why many checks are differences.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/Mng_Ads.h"
#include "combat/Player.h"
#include "data/UnitDB.h"
#include "data/UnitInfo.h"
#include "core/EscapeKeyHandler.h"
#include "core/ObserverLocator.h"
#include "economy/Mng_Item.h"
#include "economy/UserProperty.h"
#include "game/AutoPlayer.h"
#include "game/HeadlessSession.h"
#include "game/Mng_Scn_Playground.h"
#include "platform/Animator.h"
#include "platform/MemoryPrefStore.h"
#include "platform/Trace.h"
#include "savedata/Container_SaveData.h"
#include "story/Mng_Episode.h"
#include "story/Mng_Tutorial.h"
#include "story/StoryKeeper.h"
#include "ui/BossRewardPopup.h"
#include "ui/NoCallbackPopup.h"
#include "ui/NotEnoughJewelPopup.h"
#include "ui/RewardPopup.h"
#include "ui/RewardPopupSelector.h"
#include "ui/Slot_Reward.h"
#include "ui/TextOnlyPopupSelector.h"
#include "waves/FieldWave.h"
#include "waves/Mng_Wave.h"

namespace ew {
namespace {

// The real playground, headless, with a player who touches nothing: the
// dragon fires by itself and the popups wait for the test.
class Popups : public ::testing::Test {
protected:
    // Builds the session on a save kept in memory, steps until the playground exists and reads the
    // prologue. The order matters: the manager pointers are fetched after that, and the tutorial
    // goals are marked before a test hands out its first reward.
    Popups() {
        SetLogSink([](LogLevel, std::string_view, std::string_view) {});
        HeadlessSession::Options o;
        o.prefs = MakeMemoryPrefStore();
        session = std::make_unique<HeadlessSession>(std::move(o));
        for (int i = 0; i < 40 && !game().FindObjectOfType<Mng_Scn_Playground>(false); ++i) session->StepFrame();
        // The prologue is read first.
        EXPECT_TRUE(session->PlayThroughEpisodes());
        up = UserProperty::Instance();
        items = Mng_Item::Instance();
        boss = BossRewardPopup::Instance();
        rewards = RewardPopupSelector::Instance();
        // This player is past the tutorial's first-reward steps, whose own boards would stand in the way.
        Mng_Tutorial::Instance()->MarkTutCompletion(Tut_Goal::GetFirstJewel);
        Mng_Tutorial::Instance()->MarkTutCompletion(Tut_Goal::GetFirstSoulPiece);
        Mng_Tutorial::Instance()->MarkTutCompletion(Tut_Goal::EatingFirstSoulPiece);
    }
    // The log sink is not part of the session, so it is put back for the tests that follow.
    ~Popups() override { ResetLogSink(); }

    Game& game() { return session->game(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) session->StepFrame();
    }
    // Adding a half rounds to the nearest frame, so a product that lands just under a whole number
    // does not lose one: 5.2 s is 208 frames.
    void Seconds(double s) { Frames(static_cast<int>(s * 40 + 0.5)); }
    // A finger on the button: whatever lies on top of it takes the touch.
    void Touch(UIButton* b) {
        game().input().QueueTouch(b->CanvasRect().Center());
        session->StepFrame();
    }
    void PressBack() {
        game().input().QueueBackKeyReleased();
        session->StepFrame();
    }
    // Null when no text board is up; tests use that to tell whether a question was asked.
    TextOnlyPopupBoard* Question() { return TextOnlyPopupSelector::Instance()->TopmostUpBoard(); }
    int FieldWaveCount() { return FieldWave::Instance()->CurWaveCount(); }
    // Counts episodes of whatever type, not evolutions alone, so compare it with a reading taken
    // just before.
    int Evolutions() { return Mng_Episode::Instance()->EpisodesRequested(); }
    SoulPiece& Record(CharSkinName skin) { return *up->GetDraSoulPiece(skin); }
    // The skin's record one drop of `pieces` short of (or, with 0, exactly at) owning it.
    void PiecesShort(CharSkinName skin, int pieces) {
        // With three pieces needed, a shortage of 1 sets the record to 2 and a shortage of 0 sets
        // it to 3, which is owned. The lower bound keeps a large shortage from going negative.
        SoulPiece& r = Record(skin);
        r.SetCurQty(std::max(0, r.RequiedQtyToOwn() - pieces));
    }

    // The kind of boss follows from the pieces: with at least one it is a collectable boss,
    // otherwise a normal one. The skin says whose pieces they are, and arena coins end up in the
    // battle coin purse.
    static DropResult Drop(std::int64_t coins, int jewels, std::vector<ItemName> its = {}, int pieces = 0,
                           CharSkinName skin = CharSkinName::Dra_Blue, std::int64_t arenaCoins = 0) {
        DropResult d;
        d.theUnitTypeOfDead = pieces > 0 ? UnitType::Mob_Boss_Collectable : UnitType::Mob_Boss_Normal;
        d.theSkinNameForDead = skin;
        d.num_Coin = coins;
        d.num_Jewel = jewels;
        d.itemNames = std::move(its);
        d.num_SoulPiece = pieces;
        d.num_arenaCoin = arenaCoins;
        return d;
    }
    // Hidden slots are left out, so the result keeps the slot order and an empty board gives an
    // empty list.
    std::vector<std::string> ShownSlotTexts(const std::vector<Slot_Reward*>& slots) {
        std::vector<std::string> out;
        for (auto* s : slots)
            if (s->IsShown()) out.push_back(s->NumText()->text);
        return out;
    }

    std::unique_ptr<HeadlessSession> session;
    // Borrowed pointers into the session's game, null until the constructor has the playground
    // running.
    UserProperty* up = nullptr;
    Mng_Item* items = nullptr;
    BossRewardPopup* boss = nullptr;
    RewardPopupSelector* rewards = nullptr;
};

TEST_F(Popups, BossBoardShowsTheDropInSlotOrder) {
    struct Case {
        const char* what;
        DropResult drop;
        std::vector<std::string> texts;
    };
    const std::string soul = "<color=yellow>영혼조각!!</color>";
    // Coins are split at 만, ten thousand, so 12345 reads 1만2345. The last row gives the order:
    // coins, arena coins, jewels, soul piece, then items. The first four kinds leave one slot,
    // which Berserker takes, and AutoTouch is not shown.
    for (const Case& c : {
             Case{"coins and one item", Drop(12345, 0, {ItemName::Berserker}), {"X 1만2345", "X 1"}},
             Case{"nothing", Drop(0, 0), {}},
             // Five slots: the items that do not fit are not shown (they are still handed out).
             Case{"everything", Drop(20, 3, {ItemName::Berserker, ItemName::AutoTouch}, 1, CharSkinName::Dra_Blue, 7),
                  {"X 20", "X 7", "X 3", soul, "X 1"}},
         }) {
        boss->RequestPopup(c.drop);
        EXPECT_TRUE(boss->IsBoardShown()) << c.what;
        EXPECT_EQ(ShownSlotTexts(boss->Slots()), c.texts) << c.what;
        EXPECT_EQ(boss->Head()->ActiveSelf(), !c.texts.empty()) << c.what;
        EXPECT_EQ(boss->NoRewardText()->ActiveSelf(), c.texts.empty()) << c.what;
        EXPECT_TRUE(boss->Footer()->ActiveSelf()) << c.what;
        // Throwing the board away drops the reward without paying it, so the next row does not
        // start by settling this one.
        boss->ThrowAwayUI();
    }
    // The animator needs frames to reach its state after the board has closed.
    Frames(2);
    EXPECT_EQ(boss->Anim()->CurrentState(), "UnPop");
}

// A slot shows what it gives: a soul piece the head of the dragon it belongs
// to under the soul-piece badge, an item its own icon, not one for all items.
TEST_F(Popups, BossBoardSlotsShowTheRealPictures) {
    boss->RequestPopup(Drop(20, 0, {ItemName::Berserker, ItemName::AutoTouch}, 1, CharSkinName::Dra_Blue));
    // With no jewels in the drop, the coins are in slot 0, the soul piece in slot 1 and the items
    // in slots 2 and 3.
    const auto& slots = boss->Slots();
    ASSERT_TRUE(slots[1]->IsShown());
    // Compared both with a literal name and with the lookup, so a change in the lookup cannot
    // carry the expected value along with it.
    EXPECT_EQ(slots[1]->MainImage()->sprite, "head_Dra_Blue");
    EXPECT_EQ(slots[1]->MainImage()->sprite, UnitDB::HeadIcon(CharSkinName::Dra_Blue));
    EXPECT_TRUE(slots[1]->SubImage()->gameObject().ActiveSelf());
    EXPECT_EQ(slots[1]->SubImage()->sprite, "icon_soulpiece");
    for (auto [slot, item] : {std::pair{2, ItemName::Berserker}, std::pair{3, ItemName::AutoTouch}}) {
        SCOPED_TRACE(ToString(item));
        const ItemIcon& icon = items->GetItem(item)->_sprIcon;
        EXPECT_EQ(slots[slot]->MainImage()->sprite, icon.sprite);
        EXPECT_EQ(slots[slot]->MainImage()->color, icon.color);
        EXPECT_FALSE(slots[slot]->SubImage()->gameObject().ActiveSelf());
    }
    // Both could match their own item and still be the same picture; this rules that out.
    EXPECT_NE(slots[2]->MainImage()->sprite, slots[3]->MainImage()->sprite);
    EXPECT_FALSE(slots[0]->SubImage()->gameObject().ActiveSelf());  // coins wear no badge
    // The next drop's pieces are of another dragon: the slot does not keep the first one's head.
    boss->RequestPopup(Drop(0, 0, {}, 1, CharSkinName::Dra_Red));
    // Without coins the soul piece moves up to slot 0, which showed the coin picture a moment ago.
    EXPECT_EQ(slots[0]->MainImage()->sprite, "head_Dra_Red");
}

TEST_F(Popups, BossRewardIsHandedOutOnceAndTheWaveGoesOn) {
    // The player's answer lands on the very frame on which the idle time runs out.
    for (const bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "back key" : "press");
        // These readings are taken anew in each round, because the second round starts with the
        // first one's reward already paid.
        const int wave = FieldWaveCount();
        const std::int64_t coins = up->NumCoin();
        const int berserkers = items->Quantity(ItemName::Berserker);
        boss->RequestPopup(Drop(50, 2, {ItemName::Berserker, ItemName::Berserker}, 0, CharSkinName::Dra_Blue, 4));
        // The loop below stops when one more step would reach 5 s after this moment. The answer
        // queued then arrives in the same frame in which the idle time ends, so a board that let
        // both confirm would pay twice. The 1e-9 absorbs rounding in the summed steps.
        const double openedAt = game().clock().time;
        Frames(1);
        EXPECT_EQ(boss->Anim()->CurrentState(), "Pop");
        while (game().clock().time + Game::kFixedStep < openedAt + 5.0 - 1e-9) session->StepFrame();
        ASSERT_TRUE(boss->IsBoardShown());
        if (byBackKey) game().input().QueueBackKeyReleased();
        else game().input().QueueTouch(boss->OKButton()->CanvasRect().Center());
        // More frames than the answer needs, so that a second payout or wave step would have time
        // to show.
        Frames(3);
        EXPECT_FALSE(boss->IsShowing());
        EXPECT_EQ(up->NumCoin() - coins, 50);
        EXPECT_EQ(items->Quantity(ItemName::Berserker) - berserkers, 2);
        EXPECT_EQ(FieldWaveCount(), wave + 1);
        // The back key was used on the board: no quit question.
        EXPECT_EQ(Question(), nullptr);
    }
    // Totals over both rounds: twice 2 jewels and, below, twice 4 arena coins.
    EXPECT_EQ(up->NumJewel(), 4);
    EXPECT_EQ(up->NumBattleCoin(), 8);
}

TEST_F(Popups, EvolutionIsAskedOnlyWhenItMatters) {
    // Player touches OK at once; Idle touches nothing and lets the board's five seconds run out.
    enum class Press { Player, Idle };
    struct Case {
        const char* what;
        bool redOwned;
        int piecesShort;  // before the drop of one piece; 0 = already owned
        Press press;
        bool asleep;
        bool asks;
        bool evolves;
    };
    // The question comes only when all three hold: the red dragon is owned, this drop completes
    // the new one, and a player pressed OK. Without the question a completed dragon evolves by
    // itself, except when the board ran out while the current dragon was asleep.
    for (const Case& c : {
             Case{"first dragons evolve without a question", false, 1, Press::Player, false, false, true},
             Case{"with the red dragon the player is asked", true, 1, Press::Player, false, true, true},
             Case{"a drop that does not complete asks nothing", true, 2, Press::Player, false, false, false},
             Case{"an owned dragon asks nothing", true, 0, Press::Player, false, false, false},
             Case{"left alone, the dragon evolves", true, 1, Press::Idle, false, false, true},
             Case{"left alone, a sleeping dragon stays asleep", false, 1, Press::Idle, true, false, false},
         }) {
        SCOPED_TRACE(c.what);
        // The rows share one session, so ownership, pieces and worn skin are set again each time;
        // an earlier row may have evolved the dragon.
        Record(CharSkinName::Dra_Red).SetCurQty(c.redOwned ? Record(CharSkinName::Dra_Red).RequiedQtyToOwn() : 0);
        PiecesShort(CharSkinName::Dra_Air_Bird, c.piecesShort);
        Player::Instance()->ChangePlyerSkin(c.asleep ? CharSkinName::Dra_Sleep : CharSkinName::Dra_Basic_Baby);
        const int piecesBefore = Record(CharSkinName::Dra_Air_Bird).CurQty();
        const int evolutionsBefore = Evolutions();
        boss->RequestPopup(Drop(10, 0, {}, 1, CharSkinName::Dra_Air_Bird));  // three pieces to own
        if (c.press == Press::Player) Touch(boss->OKButton());
        else Seconds(5.2);
        // Stops the test on a mismatch, because the lines below use the question's text and
        // button.
        ASSERT_EQ(Question() != nullptr, c.asks);
        if (c.asks) {
            EXPECT_EQ(Question()->Text()->text, BossRewardPopup::kEvolutionQuestion);
            EXPECT_TRUE(boss->IsShowing());
            Seconds(6);  // the idle timer was stopped by the press: the question waits
            ASSERT_NE(Question(), nullptr);
            // The default button is the yes of this question, after which the boss board closes
            // too.
            Touch(Question()->DefaultButton());
        }
        EXPECT_FALSE(boss->IsShowing());
        EXPECT_EQ(Evolutions() - evolutionsBefore, c.evolves ? 1 : 0);
        // For a dragon that is already owned the test leaves the count after the drop open.
        if (c.piecesShort > 0) {
            EXPECT_EQ(Record(CharSkinName::Dra_Air_Bird).CurQty(), piecesBefore + 1);
        }
        // An evolution is on the board now, and the dragon already wears its new skin.
        EXPECT_EQ(Mng_Episode::IsEpisodeModeNow(), c.evolves);
        if (c.evolves) {
            EXPECT_EQ(Mng_Episode::Instance()->CurEpiType(), EpisodeType::Evolution);
            EXPECT_EQ(Player::Instance()->curDraInfo()->TheSkinName(), CharSkinName::Dra_Air_Bird);
        }
        // Ends the evolution before the next row opens its board, which would otherwise wait
        // behind it. It also succeeds when there is no episode to play.
        ASSERT_TRUE(session->PlayThroughEpisodes());
    }
}

TEST_F(Popups, DecliningEvolutionStillGivesThePieces) {
    // Owning the red dragon is what brings up the question; without it the dragon would evolve
    // unasked.
    Record(CharSkinName::Dra_Red).SetCurQty(Record(CharSkinName::Dra_Red).RequiedQtyToOwn());
    PiecesShort(CharSkinName::Dra_Blue, 1);
    const int evolutionsBefore = Evolutions();
    boss->RequestPopup(Drop(10, 0, {}, 1));
    PressBack();  // the back key is a player's OK: the question comes
    ASSERT_NE(Question(), nullptr);
    PressBack();  // and answers it with no
    EXPECT_EQ(Question(), nullptr);
    EXPECT_FALSE(boss->IsShowing());
    // The no refuses only the evolution: the piece has been added, the dragon is owned and the
    // coins are paid.
    EXPECT_TRUE(Record(CharSkinName::Dra_Blue).IsOwned());
    EXPECT_EQ(Evolutions(), evolutionsBefore);
    EXPECT_EQ(up->NumCoin(), 10);
}

TEST_F(Popups, ASecondBossRewardHandsOutTheFirstAndKeepsItsOwnTime) {
    // One piece short, so the first drop completes the dragon and would be a reason to ask or to
    // evolve.
    PiecesShort(CharSkinName::Dra_Blue, 1);
    const int evolutionsBefore = Evolutions();
    boss->RequestPopup(Drop(30, 1, {ItemName::AutoTouch}, 1, CharSkinName::Dra_Blue, 5));
    Seconds(3);
    // No frame is stepped before the next checks, so the first drop has to be paid inside this
    // call.
    boss->RequestPopup(Drop(7, 0));
    // The first drop is paid at once, its soul piece too, but nobody was asked to evolve.
    EXPECT_EQ(up->NumCoin(), 30);
    EXPECT_EQ(up->NumJewel(), 1);
    EXPECT_EQ(up->NumBattleCoin(), 5);
    EXPECT_EQ(items->Quantity(ItemName::AutoTouch), 1);
    EXPECT_TRUE(Record(CharSkinName::Dra_Blue).IsOwned());
    EXPECT_EQ(Evolutions(), evolutionsBefore);
    // The first board's idle timer would have run out now; the second board has its own 5 s.
    Seconds(3);
    // 6 s after the first request but only 3 s after the second. With the next 2.2 s the second
    // board reaches 5.2 s and pays its 7, which makes 37.
    EXPECT_TRUE(boss->IsShowing());
    EXPECT_EQ(up->NumCoin(), 30);
    Seconds(2.2);
    EXPECT_FALSE(boss->IsShowing());
    EXPECT_EQ(up->NumCoin(), 37);
}

TEST_F(Popups, TheWaveGoesOnOnlyWhereTheBossFell) {
    struct Case {
        const char* what;
        bool moveOn;  // the player is elsewhere by the time of the confirmation
        bool thrownAway;
    };
    for (const Case& c : {Case{"same wave", false, false}, Case{"another wave", true, false}, Case{"thrown away", false, true}}) {
        SCOPED_TRACE(c.what);
        const std::int64_t coins = up->NumCoin();
        boss->RequestPopup(Drop(100, 0));
        // Moves on after the boss fell, so the board's wave and the current one differ when it is
        // confirmed.
        if (c.moveOn) FieldWave::Instance()->SetCurWaveCount(FieldWaveCount() + 3);
        const int wave = FieldWaveCount();
        if (c.thrownAway) boss->ThrowAwayUI();
        else Touch(boss->OKButton());
        EXPECT_FALSE(boss->IsShowing());
        // If the boss fell on wave 4, confirming there gives 5. A player who has moved on to 7
        // stays at 7, and a board that is thrown away leaves 4 as it is.
        EXPECT_EQ(FieldWaveCount(), c.moveOn || c.thrownAway ? wave : wave + 1);
        // Moving on costs only the wave step, not the reward; throwing the board away pays
        // nothing.
        EXPECT_EQ(up->NumCoin() - coins, c.thrownAway ? 0 : 100);
    }
}

TEST_F(Popups, InTheArenaTheBoardWaitsForThePlayer) {
    Mng_Wave::Instance()->SetCurDungeon(DungeonName::Arena);
    boss->RequestPopup(Drop(0, 0, {}, 0, CharSkinName::Dra_Blue, 12));
    Frames(1);
    EXPECT_EQ(boss->Anim()->CurrentState(), "PvpPop");
    EXPECT_FALSE(boss->Footer()->ActiveSelf());
    // Well past the 5 s after which a board on the field confirms itself.
    Seconds(8);
    ASSERT_TRUE(boss->IsShowing());
    Touch(boss->OKButton());
    EXPECT_FALSE(boss->IsShowing());
    // Arena coins of the drop are paid into the battle coin purse.
    EXPECT_EQ(up->NumBattleCoin(), 12);
}

TEST_F(Popups, AHeldBossDropIsSavedAndShownAgainAfterLoading) {
    // The container is filled by whoever observes the save request. With no boss board up, the
    // optional drop has to stay empty and not hold a drop of zeros.
    Container_SaveData before;
    ObserverLocator::Instance().Save_Load_RequestMonitor().NotifyObserver(before, ObservableState::SaveRequest);
    EXPECT_FALSE(before.dropResultUnrewarded.has_value());

    const DropResult drop = Drop(321, 2, {ItemName::Berserker}, 1);
    boss->RequestPopup(drop);
    Container_SaveData held;
    ObserverLocator::Instance().Save_Load_RequestMonitor().NotifyObserver(held, ObservableState::SaveRequest);
    ASSERT_TRUE(held.dropResultUnrewarded.has_value());
    EXPECT_EQ(held.dropResultUnrewarded->num_Coin, 321);
    EXPECT_EQ(held.dropResultUnrewarded->itemNames, drop.itemNames);
    // Discards the drop unpaid, so the saved record is now its only copy and the 321 coins below
    // can come only from loading.
    boss->ThrowAwayUI();

    // A fresh start from that record: the boss had just died, its reward not yet taken.
    held.savedDungeonName = static_cast<std::int32_t>(DungeonName::Field);
    // Wave 7 with its boss just killed and a drop still held: loading reopens the board and stays
    // on 7, and only the confirmation moves on to 8.
    held.curWaveCount = 7;
    held.bossTrial = static_cast<std::int32_t>(BossTrial::JustKilled);
    Mng_Wave::Instance()->StartWaveFromLoadedData(held);
    ASSERT_TRUE(boss->IsShowing());
    EXPECT_EQ(boss->CurDropResult()->num_Coin, 321);
    EXPECT_EQ(FieldWaveCount(), 7);
    Touch(boss->OKButton());
    EXPECT_EQ(up->NumCoin(), 321);
    EXPECT_EQ(FieldWaveCount(), 8);

    // Without a held drop the next wave starts at once.
    held.dropResultUnrewarded.reset();
    // The same record without the drop has nothing to wait for, so loading goes straight to the
    // wave after the saved 7.
    Mng_Wave::Instance()->StartWaveFromLoadedData(held);
    EXPECT_FALSE(boss->IsShowing());
    EXPECT_EQ(FieldWaveCount(), 8);
}

TEST_F(Popups, TheSkeletonDragonsFirstDefeatTellsItsStoryOnce) {
    auto& story = game().Singleton<StoryKeeper>();
    // The story belongs to the first defeat alone, so the test is meaningless if the mark is
    // already set.
    ASSERT_FALSE(story.HasKilledSkeletonDragonBefore());
    const int before = Evolutions();
    for (int i = 0; i < 2; ++i) {
        boss->RequestPopup(Drop(1, 0, {}, 0, CharSkinName::Dra_Skeleton));
        Touch(boss->OKButton());
    }
    EXPECT_TRUE(story.HasKilledSkeletonDragonBefore());
    // The helper counts episodes of whatever type, so the skeleton dragon's Dungeon story shows up
    // here as one more.
    EXPECT_EQ(Evolutions() - before, 1);
    EXPECT_EQ(Mng_Episode::Instance()->CurEpiType(), EpisodeType::Dungeon);
}

TEST_F(Popups, RewardBoardsOpenSideBySideAndOneSpareIsKept) {
    RewardBox box;
    box.numJewel = 5;
    box.itemNameAndQties = RewardBox::ItemQties{{ItemName::Bster_2_Coin, 3}};
    RewardPopup& first = rewards->ActivateOneBtnBoard("하나", box);
    box.numJewel = 999;  // the caller may reuse its box at once: the board holds its own copy
    RewardPopup& second = rewards->ActivateOneBtnBoard("둘", box);
    // The first board is still up, so the second request must not reuse it.
    EXPECT_NE(&first, &second);
    EXPECT_TRUE(first.IsShowingNow());
    EXPECT_TRUE(second.IsShowingNow());
    EXPECT_EQ(first.HeadText()->text, "하나");
    EXPECT_EQ(ShownSlotTexts(first.Slots()), (std::vector<std::string>{"X 5", "X 3"}));
    // The second board was opened last and would take a touch meant for the first, so it is
    // confirmed before it.
    Touch(second.OKButton());
    EXPECT_EQ(up->NumJewel(), 999);
    Touch(first.OKButton());
    EXPECT_EQ(up->NumJewel(), 999 + 5);
    // Both boards got a copy of the box with 3 of this item, because only the jewels were changed
    // between the calls.
    EXPECT_EQ(items->Quantity(ItemName::Bster_2_Coin), 6);
    // The surplus board is gone one frame after both have closed; one stays for the next reward.
    Frames(1);
    EXPECT_EQ(rewards->GeneralBoards().size(), 1u);
}

TEST_F(Popups, RewardBoardsConfirmThemselvesButTheAdBoardWaits) {
    RewardBox coins;
    coins.numCoin = 40;
    RewardBox ad;
    ad.numJewel = 20;
    rewards->ActivateOneBtnBoard("보상", coins);
    RewardPopup& adBoard = rewards->ActivateAdsRewardBorad("광고 보상!", ad);
    // A second ad reward before the first is confirmed gets a board of its own.
    RewardPopup& secondAd = rewards->ActivateAdsRewardBorad("광고 보상!", ad);
    EXPECT_NE(&adBoard, &secondAd);
    // Just past the 5 s after which an ordinary reward board confirms itself, so only the 40 coins
    // arrive.
    Seconds(5.2);
    EXPECT_EQ(up->NumCoin(), 40);
    EXPECT_TRUE(adBoard.IsShowingNow());
    EXPECT_TRUE(secondAd.IsShowingNow());
    Seconds(20);
    EXPECT_EQ(up->NumJewel(), 0);
    Touch(adBoard.OKButton());
    Touch(secondAd.OKButton());
    // Each board held its own 20, so neither reward replaced or merged with the other.
    EXPECT_EQ(up->NumJewel(), 40);
}

TEST_F(Popups, RewardsAndCallbacksAreTakenOutBeforeTheyRun) {
    // Completing the teen dragon puts its own five red potions on a board: the
    // board just freed, whose reward is still being handed out.
    PiecesShort(CharSkinName::Dra_Basic_Teen, 1);
    RewardBox piece;
    piece.soulPiece = CharSkinName::Dra_Basic_Teen;
    RewardPopup& board = rewards->ActivateOneBtnBoard("영혼조각", piece);
    // Paying out the piece asks for a new board while this one is being confirmed. The board
    // therefore has to let go of its old reward before paying it; clearing it afterwards would
    // wipe the potions just placed on it.
    Touch(board.OKButton());
    EXPECT_TRUE(Record(CharSkinName::Dra_Basic_Teen).IsOwned());
    // The potions are only on the board so far, not in the stock.
    EXPECT_EQ(items->Quantity(ItemName::Berserker), 0);
    // The teen's evolution is read first; the board waits behind it.
    EXPECT_FALSE(board.IsShowingNow());
    ASSERT_TRUE(session->PlayThroughEpisodes());
    ASSERT_TRUE(board.IsShowingNow());
    // The reference still names the same board, now reused, and it holds the new reward.
    EXPECT_EQ(board.HeldReward().itemNameAndQties->at(ItemName::Berserker), 5);
    Touch(board.OKButton());
    EXPECT_EQ(items->Quantity(ItemName::Berserker), 5);

    // A text board's callback that opens the next text board keeps that board's callback.
    int second = 0;
    auto* texts = TextOnlyPopupSelector::Instance();
    // The outer callback opens the second board while the first is still answering. If the
    // selector cleared its callback after the call and not before, the inner one would be lost and
    // the counter would stay at 0.
    texts->ActivateOneBtnBoard("하나", [&] { texts->ActivateOneBtnBoard("둘", [&] { ++second; }); });
    Touch(Question()->DefaultButton());
    ASSERT_NE(Question(), nullptr);
    EXPECT_EQ(Question()->Text()->text, "둘");
    Touch(Question()->DefaultButton());
    Touch(boss->OKButton());  // nothing is up: the touch changes nothing
    EXPECT_EQ(second, 1);
}

TEST_F(Popups, BoardsWaitBehindAnEpisode) {
    auto* epi = Mng_Episode::Instance();
    auto* msg = NoCallbackPopup::Instance();
    auto* jewel = NotEnoughJewelPopup::Instance();
    jewel->ActivateBoard();
    epi->SetCurGameMode(GameMode_Dragon::EpisodeMode);
    // It was up before the episode began, and the change of mode alone takes it down.
    EXPECT_FALSE(jewel->IsBoardPop());
    RewardBox box;
    box.numCoin = 9;
    RewardPopup& board = rewards->ActivateOneBtnBoard("에피소드 뒤", box);
    msg->ActivateBoard("메시지", false);
    // Activated and showing are two different states: a board opened during an episode holds its
    // content and waits, out of sight.
    EXPECT_TRUE(board.IsThisBoardActivated());
    EXPECT_FALSE(board.IsShowingNow());
    EXPECT_FALSE(msg->IsShowingNow());
    Seconds(10);  // frozen time: neither timer runs down
    EXPECT_TRUE(board.IsThisBoardActivated());
    EXPECT_TRUE(msg->IsThisBoardActivated());
    epi->SetCurGameMode(GameMode_Dragon::CombatMode);
    EXPECT_TRUE(board.IsShowingNow());
    EXPECT_TRUE(msg->IsShowingNow());
    // After the episode the timers start with their full time. The message is gone at 1.6 s with
    // no coins paid yet, and at 1.6 + 3.6 = 5.2 s the reward board confirms itself.
    Seconds(1.6);
    EXPECT_FALSE(msg->IsShowingNow());
    EXPECT_EQ(up->NumCoin(), 0);
    Seconds(3.6);
    EXPECT_EQ(up->NumCoin(), 9);
}

TEST_F(Popups, MessageBoardClosesItselfAndWelcomesOnlyRealWaves) {
    auto* msg = NoCallbackPopup::Instance();
    msg->ActivateBoard("첫째", true);
    EXPECT_TRUE(msg->OKButton()->Shown());
    Seconds(1);
    msg->ActivateBoard("둘째", true);  // a new message gets its own full time
    // Two seconds after the first message but one after the second, so the timer has started over.
    // The 0.6 that follows brings the second to 1.6 s and closes it.
    Seconds(1);
    EXPECT_TRUE(msg->IsShowingNow());
    EXPECT_EQ(msg->Text()->text, "둘째");
    Seconds(0.6);
    EXPECT_FALSE(msg->IsShowingNow());

    struct Case {
        DungeonName dungeon;
        int wave;
        const char* text;  // nullptr: no board
    };
    // The text is built from the wave number and that wave's opponent. A wave of 0 or 99 and a
    // place such as the Field give no board, and the call then returns false.
    for (const Case& c : {Case{DungeonName::Dungeon_Ancient, 2, "2번째 상대는 익룡!"},
                          Case{DungeonName::Dungeon_Ancient, 0, nullptr}, Case{DungeonName::Dungeon_Ancient, 99, nullptr},
                          Case{DungeonName::Field, 1, nullptr}}) {
        // Closes what the previous row opened, so that the check below is about this row alone.
        msg->OnPressed_BtnOK();
        EXPECT_EQ(msg->ActivateDungeonBoard(c.dungeon, c.wave), c.text != nullptr) << c.wave;
        EXPECT_EQ(msg->IsShowingNow(), c.text != nullptr) << c.wave;
        if (c.text) {
            EXPECT_EQ(msg->Text()->text, c.text);
            // Unlike the messages above, the dungeon greeting offers no button to press.
            EXPECT_FALSE(msg->OKButton()->Shown());
        }
    }
}

TEST_F(Popups, NotEnoughJewelBoardOffersARewardedVideo) {
    auto* jewel = NotEnoughJewelPopup::Instance();
    // The new player has no jewels, so the spend fails, and the failure itself brings up the
    // board.
    EXPECT_FALSE(up->TrySpendJewel(10));
    ASSERT_TRUE(jewel->IsBoardPop());
    Touch(jewel->ADButton());
    EXPECT_FALSE(jewel->IsBoardPop());
    EXPECT_EQ(Mng_Ads::Instance()->VideoRequests(), 1);
    // Once the video has been watched to the end its reward waits on the ad
    // board, which has no idle timer, until the player takes it.
    RewardPopup* adBoard = rewards->AdsBoard();
    ASSERT_NE(adBoard, nullptr);
    // Allows up to 30 s of frames for the video to finish and stops as soon as the board is up.
    for (int i = 0; i < 40 * 30 && !adBoard->IsThisBoardActivated(); ++i) session->StepFrame();
    ASSERT_TRUE(adBoard->IsThisBoardActivated());
    EXPECT_EQ(adBoard->HeadText()->text, Mng_Ads::kRewardTitle);
    const int videoJewels = adBoard->HeldReward().numJewel;
    // The amount is one of three values and not fixed, so the payout below is compared with what
    // the board holds.
    EXPECT_TRUE(videoJewels == 10 || videoJewels == 20 || videoJewels == 100) << videoJewels;
    EXPECT_EQ(up->NumJewel(), 0);
    Touch(adBoard->OKButton());
    EXPECT_EQ(up->NumJewel(), videoJewels);
    jewel->ActivateBoard();
    Touch(jewel->NoButton());
    EXPECT_FALSE(jewel->IsBoardPop());
    // Still the one request from before: declining the board does not start another video.
    EXPECT_EQ(Mng_Ads::Instance()->VideoRequests(), 1);
}

TEST_F(Popups, TheBackKeyClosesOnePopupPerPressAndTheBossBoardLast) {
    auto* msg = NoCallbackPopup::Instance();
    auto* jewel = NotEnoughJewelPopup::Instance();
    auto* texts = TextOnlyPopupSelector::Instance();
    int textOk = 0;
    boss->RequestPopup(Drop(5, 0));
    RewardBox box;
    box.numCoin = 1;
    RewardPopup& board = rewards->ActivateOneBtnBoard("보상", box);
    msg->ActivateBoard("메시지", true);
    jewel->ActivateBoard();
    texts->ActivateOneBtnBoard("글", [&] { ++textOk; });
    // Counts the open popups, one from each of the five kinds, so that a key press that closes two
    // or none is noticed.
    auto open = [&] {
        return int(boss->IsShowing()) + int(board.IsThisBoardActivated()) + int(msg->IsThisBoardActivated()) +
               int(jewel->IsBoardPop()) + int(texts->TopmostUpBoard() != nullptr);
    };
    ASSERT_EQ(open(), 5);
    for (int left = 4; left >= 0; --left) {
        PressBack();
        EXPECT_EQ(open(), left);
        // The boss board was opened first and must be the last to go, so it is still up after the
        // first four presses.
        EXPECT_EQ(boss->IsShowing(), left > 0);
    }
    // The back key answers these boards as OK would: the text callback ran once, and 5 coins from
    // the boss and 1 from the reward box were paid.
    EXPECT_EQ(textOk, 1);
    EXPECT_EQ(up->NumCoin(), 6);
    // With nothing left to close, the same key asks whether to quit.
    PressBack();
    ASSERT_NE(Question(), nullptr);
    EXPECT_EQ(Question()->Text()->text, EscapeKeyHandler::kQuitQuestion);
}

TEST_F(Popups, ThePlayingPlayerAnswersPopupsAfterAMoment) {
    AutoPlayer::Options o;
    o.autoUpgrade = true;
    AutoPlayer player(o);
    // The player acts before each frame is stepped, so a touch it queues is handled in that same
    // frame.
    auto playFor = [&](double s) {
        for (int i = 0; i < static_cast<int>(s * 40); ++i) {
            player.BeforeFrame(game(), Game::kFixedStep);
            session->StepFrame();
        }
    };
    // Sets up the case in which the press on OK leads to the evolution question, so two answers
    // are needed.
    Record(CharSkinName::Dra_Red).SetCurQty(Record(CharSkinName::Dra_Red).RequiedQtyToOwn());
    PiecesShort(CharSkinName::Dra_Blue, 1);
    const int evolutionsBefore = Evolutions();
    boss->RequestPopup(Drop(10, 0, {}, 1));
    // Half a second is too soon for an answer; the board has to be seen for a moment first.
    playFor(0.5);
    EXPECT_TRUE(boss->IsShowing());
    playFor(1.5);  // OK pressed: the question comes
    ASSERT_NE(Question(), nullptr);
    playFor(1.5);  // and is answered yes
    EXPECT_EQ(Question(), nullptr);
    EXPECT_EQ(Evolutions() - evolutionsBefore, 1);
    // The evolution has to be read before the next board can show.
    ASSERT_TRUE(session->PlayThroughEpisodes());

    RewardBox box;
    box.numJewel = 3;
    rewards->ActivateOneBtnBoard("보상", box);
    playFor(1.5);
    EXPECT_EQ(up->NumJewel(), 3);

    // Quitting is the player's own decision.
    PressBack();
    playFor(3);
    ASSERT_NE(Question(), nullptr);
    EXPECT_EQ(Question()->Text()->text, EscapeKeyHandler::kQuitQuestion);
    // The boss board, the evolution question and the reward board. The quit question has been up
    // for 3 s and is neither answered nor counted.
    EXPECT_EQ(player.PopupsAnswered(), 3);
}

// A new player's first boss reward, and first soul piece, each bring the tutorial's potions once.
TEST(TutorialRewards, FirstBossAndFirstSoulPieceBringTheirPotionsOnce) {
    SetLogSink([](LogLevel, std::string_view, std::string_view) {});
    HeadlessSession session(HeadlessSession::Options{});
    for (int i = 0; i < 200 && !session.game().FindObjectOfType<Mng_Scn_Playground>(false); ++i) session.StepFrame();
    ASSERT_TRUE(session.PlayThroughEpisodes());
    auto* items = Mng_Item::Instance();
    auto* boss = BossRewardPopup::Instance();
    auto openBoards = [] {
        int n = 0;
        // The list also holds a closed spare board, so its size alone would not give the number
        // that are open.
        for (auto* b : RewardPopupSelector::Instance()->GeneralBoards()) n += b->IsThisBoardActivated() ? 1 : 0;
        return n;
    };
    // Calls the handler directly, so it does not matter which board lies on top of another.
    auto confirmAll = [&] {
        for (auto* b : RewardPopupSelector::Instance()->GeneralBoards())
            if (b->IsThisBoardActivated()) b->OnPressed_BtnOK();
    };
    DropResult drop;
    drop.theUnitTypeOfDead = UnitType::Mob_Boss_Collectable;
    drop.theSkinNameForDead = CharSkinName::Dra_Basic_Child;
    drop.num_Coin = 10;
    drop.num_Jewel = 1;
    drop.num_SoulPiece = 1;
    // The first round opens two boards, one for the boss and one for the soul piece, and gives
    // five of each potion. The second round confirms the same drop again and must bring no board
    // and no potion.
    for (int round = 0; round < 2; ++round) {
        // Read anew in each round, since the first leaves five of each behind.
        const int blue = items->Quantity(ItemName::Bster_AutoAttack), yellow = items->Quantity(ItemName::Bster_2_Coin);
        boss->RequestPopup(drop);
        boss->OnPressed_BtnOK(false);
        ASSERT_TRUE(session.PlayThroughEpisodes());  // the first boss's story is read first
        EXPECT_EQ(openBoards(), round == 0 ? 2 : 0) << round;
        confirmAll();
        EXPECT_EQ(items->Quantity(ItemName::Bster_AutoAttack) - blue, round == 0 ? 5 : 0) << round;
        EXPECT_EQ(items->Quantity(ItemName::Bster_2_Coin) - yellow, round == 0 ? 5 : 0) << round;
    }
    EXPECT_TRUE(Mng_Tutorial::Instance()->IsTutCompleted(Tut_Goal::KillingFirstBoss));
    EXPECT_TRUE(Mng_Tutorial::Instance()->IsTutCompleted(Tut_Goal::GetFirstSoulPiece));
    ResetLogSink();
}

}  // namespace
}  // namespace ew
