#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "combat/Player.h"
#include "combat/SkillController.h"
#include "core/Mng_Game.h"
#include "core/ObserverLocator.h"
#include "game/HeadlessSession.h"
#include "game/Mng_Scn_Playground.h"
#include "persistence/Saver.h"
#include "persistence/SavedGameFixture.h"
#include "platform/Game.h"
#include "platform/MemoryPrefStore.h"
#include "platform/Trace.h"
#include "platform/UI.h"
#include "savedata/Container_SaveData.h"
#include "story/Mng_Episode.h"
#include "story/Mng_Tutorial.h"
#include "story/StoryKeeper.h"
#include "story/TextEmitter.h"
#include "ui/Btn_Galaxy.h"
#include "waves/FieldWave.h"
#include "waves/Mng_Wave.h"

namespace ew {
namespace {

using B = BtnName;
// The adventure button is not among them: its own switch asks the tutorial (HUD tests).
const std::set<B> kNamedBtns = {B::Btn_FreeJewel, B::Btn_Upgrade, B::Btn_Item,    B::Btn_Shop,  B::Btn_Cata,
                                B::Btn_Setting,   B::QBtn_Blue,   B::QBtn_Yellow, B::QBtn_Red};
const std::set<B> kStep4 = {B::Btn_Upgrade, B::Btn_Setting};
const std::set<B> kStep10 = {B::Btn_Upgrade, B::Btn_Setting, B::Btn_Item,    B::Btn_FreeJewel,
                             B::QBtn_Blue,   B::QBtn_Yellow, B::QBtn_Red};

// A game on a store that may hold a saved record, stepped into the playground.
class TutorialSession : public ::testing::Test {
protected:
    void SetUp() override { SetLogSink([](LogLevel, std::string_view, std::string_view) {}); }
    void TearDown() override {
        session.reset();
        ResetLogSink();
    }
    void Start(const Container_SaveData* saved = nullptr, double tapsPerSecond = 0, bool autoUpgrade = false,
               bool superPower = false) {
        session.reset();
        auto store = MakeMemoryPrefStore();
        if (saved) store->SetString(Saver::MAIN_SAVE_KEY_HR, test::SavedRun::Slot(*saved));
        store->Save();
        HeadlessSession::Options o;
        o.prefs = std::move(store);
        o.player.tapsPerSecond = tapsPerSecond;
        o.player.autoUpgrade = autoUpgrade;
        o.player.bossRecallDelay = 3;
        o.switches.isSuperPowerMode = superPower;
        session = std::make_unique<HeadlessSession>(std::move(o));
        for (int i = 0; i < 400 && !InPlayground(); ++i) session->StepFrame();
        ASSERT_TRUE(InPlayground());
        // A new player reads the prologue (the simulated reader touches each page).
        ASSERT_TRUE(session->PlayThroughEpisodes());
    }
    bool InPlayground() {
        auto* pg = session->game().FindObjectOfType<Mng_Scn_Playground>(false);
        return pg && pg->IsScnPGReadyToGo();
    }
    Game& game() { return session->game(); }
    Mng_Tutorial& tut() { return *Mng_Tutorial::Instance(); }
    TextEmitter& ticker() { return *TextEmitter::Instance(); }
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 40 + 0.5); ++i) session->StepFrame();
    }
    // The named main-screen buttons the tutorial lets the player use.
    std::set<B> UnlockedNamed() {
        std::set<B> out;
        for (auto* b : game().FindObjectsOfType<Btn_Galaxy>(true))
            if (kNamedBtns.count(b->theBtnName) && b->UnlockedByTutorial()) out.insert(b->theBtnName);
        return out;
    }
    // Every button the tutorial holds is one of the bar's or a potion's.
    int LockedCount() {
        int n = 0;
        for (auto* b : game().FindObjectsOfType<Btn_Galaxy>(true)) n += b->UnlockedByTutorial() ? 0 : 1;
        return n;
    }

    std::unique_ptr<HeadlessSession> session;
};

// A loaded record: a dragon at the given level on field wave 7.
Container_SaveData Record(int growBody, std::vector<std::int32_t> goals) {
    Container_SaveData r = test::FieldRecord(growBody);
    r.completedTutList = std::move(goals);
    return r;
}

// The prologue's last page is dismissed by the reader's touch, and its
// callback is the tutorial's first step: the instruction is on the ticker in
// that very frame and stays there, untouched, until the first slime falls.
TEST_F(TutorialSession, TheTouchInstructionComesWithTheLastProloguePageAndStays) {
    Start();
    ASSERT_TRUE(Mng_Episode::Instance()->IsCombatMode());
    // The prologue of a new game ran through the episode manager as the game started.
    EXPECT_EQ(Mng_Episode::Instance()->CurEpiType(), EpisodeType::Prologue);
    EXPECT_TRUE(ticker().IsBoardShown());
    EXPECT_EQ(ticker().CurText(), Mng_Tutorial::kTxtTouchToAttack);

    // Once more through the manager's callback chain, checked within the same call.
    ticker().Dismiss();
    bool shownInTheCallbackFrame = false;
    Mng_Episode::Instance()->RequestEpisode({EpisodeNote{EpisodeType::Prologue, 5, [&] {
                                                             tut().TryFirstEnemyKill();
                                                             shownInTheCallbackFrame =
                                                                 ticker().IsBoardShown() &&
                                                                 ticker().CurText() == Mng_Tutorial::kTxtTouchToAttack;
                                                         }}});
    ASSERT_TRUE(session->PlayThroughEpisodes());
    EXPECT_TRUE(shownInTheCallbackFrame);

    Seconds(10);
    EXPECT_TRUE(ticker().IsBoardShown());
    EXPECT_EQ(ticker().CurText(), Mng_Tutorial::kTxtTouchToAttack);
    EXPECT_FALSE(tut().IsTutCompleted(Tut_Goal::KillFirstEnemy));
}

// A fresh game has every listed button locked; each step opens its own few.
TEST_F(TutorialSession, ANewGameUnlocksTheButtonsStepByStep) {
    Start();
    struct Step {
        const char* what;
        void (Mng_Tutorial::*step)();
        std::set<B> unlocked;
    };
    const Step steps[] = {
        {"the first slime", &Mng_Tutorial::OnKillingFirstEnemy, {}},
        {"prologue 6 read: grow to level two", &Mng_Tutorial::BeLevelTwo, kStep4},
        {"level two", &Mng_Tutorial::OnBeingLevelTwo, kStep4},
        {"the first boss met", &Mng_Tutorial::OnTryingFirstBoss, kStep4},
        {"the first boss's reward", &Mng_Tutorial::OnKillingFirstBoss, kStep10},
        {"the first soul piece", &Mng_Tutorial::OnGettingFirstSoulPiece, kStep10},
        {"the first complete dragon", &Mng_Tutorial::OnEatingFirstSoulPiece, kNamedBtns},
    };
    EXPECT_TRUE(UnlockedNamed().empty());
    // The bar's eight buttons besides the adventure's, and the three potions.
    EXPECT_EQ(LockedCount(), 11);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        (tut().*s.step)();
        EXPECT_EQ(UnlockedNamed(), s.unlocked);
    }
    EXPECT_EQ(LockedCount(), 0);
    EXPECT_TRUE(tut().IsTutCompleted(Tut_Goal::KillingFirstBoss));
    EXPECT_TRUE(tut().IsTutCompleted(Tut_Goal::EatingFirstSoulPiece));
}

// The tutorial's lock and the button's own condition both hold: the upgrade
// menu's button once unlocked still answers to the game, and a potion
// button that the tutorial unlocks stays dark while its potion is out.
TEST_F(TutorialSession, ALockedButtonIgnoresPressesAndTheLockLeavesTheOwnersSay) {
    Start();
    Btn_Galaxy* upgrade = game().FindObjectOfType<Btn_Galaxy>(true, [](Btn_Galaxy* b) { return b->theBtnName == B::Btn_Upgrade; });
    Btn_Galaxy* blue = game().FindObjectOfType<Btn_Galaxy>(true, [](Btn_Galaxy* b) { return b->theBtnName == B::QBtn_Blue; });
    ASSERT_NE(upgrade, nullptr);
    ASSERT_NE(blue, nullptr);
    EXPECT_FALSE(upgrade->Interactable());
    EXPECT_FALSE(upgrade->Button()->Press());
    tut().BeLevelTwo();
    EXPECT_TRUE(upgrade->Interactable());
    EXPECT_TRUE(upgrade->Button()->Press());
    blue->SetInteractable(false);  // no potion
    tut().UnlockAllBtns(true);
    EXPECT_FALSE(blue->Interactable());
    blue->SetInteractable(true);
    EXPECT_TRUE(blue->Interactable());
}

// A returning player gets the buttons of the goals in the record.
TEST_F(TutorialSession, ALoadedGameRestoresTheButtonsOfItsGoals) {
    using G = Tut_Goal;
    auto n = [](G g) { return static_cast<std::int32_t>(g); };
    struct Case {
        const char* what;
        int growBody;
        std::vector<std::int32_t> goals;
        std::set<B> unlocked;
    };
    const Case cases[] = {
        {"first coin and first boss at level 5", 5, {n(G::GetFirstCoin), n(G::BeLevelTwo), n(G::KillingFirstBoss)}, kStep10},
        {"only the first coin", 3, {n(G::KillFirstEnemy), n(G::GetFirstCoin), n(G::BeLevelTwo)}, kStep4},
        {"another goal at level 8 opens all", 8, {n(G::GetFirstCoin), n(G::ClearFirstWave)}, kNamedBtns},
        {"the first soul piece opens all at any level", 3, {n(G::BeLevelTwo), n(G::GetFirstSoulPiece)}, kNamedBtns},
        {"unknown numbers are skipped, the rest counts", 5, {0, 99, n(G::GetFirstCoin), -3, n(G::BeLevelTwo)}, kStep4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Container_SaveData saved = Record(c.growBody, c.goals);
        Start(&saved);
        ASSERT_NE(Mng_Game::Instance()->ContainerLoaded(), nullptr);
        EXPECT_EQ(UnlockedNamed(), c.unlocked);
    }
}

// Older records were written before this goal was kept: a grown dragon has
// reached it, and the game saves for it again.
TEST_F(TutorialSession, AnOlderRecordWithAGrownDragonCountsBeingLevelTwo) {
    const Container_SaveData saved = Record(3, {1, 2, 4, 5, 6, 7});
    Start(&saved);
    EXPECT_TRUE(tut().IsTutCompleted(Tut_Goal::BeLevelTwo));
    // Saved in the list's order, whatever order the goals came in.
    EXPECT_EQ(tut().ComposeCompletedTutList(), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7}));
    Container_SaveData out;
    ObserverLocator::Instance().Save_Load_RequestMonitor().NotifyObserver(out, ObservableState::SaveRequest);
    EXPECT_EQ(out.completedTutList, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7}));
}

// Goals are marked once; the BeLevelTwo broadcast with them.
TEST_F(TutorialSession, GoalsAreMarkedOnceAndSavedInTheListsOrder) {
    Start();
    struct Heard : IObserver_Tut {
        int n = 0;
        void OnNotify(Tut_Goal g) override { n += g == Tut_Goal::BeLevelTwo ? 1 : 0; }
    } heard;
    ObserverLocator::Instance().ObserverMonitor_Tut().RegisterAsObserver(&heard, {Tut_Goal::BeLevelTwo});
    tut().MarkTutCompletion(Tut_Goal::MoveToHardMode);
    tut().MarkTutCompletion(Tut_Goal::BeLevelTwo);
    tut().MarkTutCompletion(Tut_Goal::BeLevelTwo);
    tut().MarkTutCompletion(Tut_Goal::NotDefined);
    EXPECT_EQ(heard.n, 1);
    EXPECT_FALSE(tut().IsTutCompleted(Tut_Goal::NotDefined));
    EXPECT_EQ(tut().ComposeCompletedTutList(), (std::vector<std::int32_t>{3, 13}));
    EXPECT_EQ(tut().CompletedGoals(), (std::vector<Tut_Goal>{Tut_Goal::BeLevelTwo, Tut_Goal::MoveToHardMode}));
    EXPECT_EQ(tut().GetNextTutGoalFromToDoList(), Tut_Goal::KillFirstEnemy);
}

// A playing player is led from the first slime to the first boss's reward:
// the coin, the level-two instruction, the first wave and its boss.
TEST_F(TutorialSession, APlayingPlayerIsLedToTheFirstBossAndItsReward) {
    Start(nullptr, 5, true);
    for (int i = 0; i < 40 * 60 && !tut().IsTutCompleted(Tut_Goal::KillFirstEnemy); ++i) session->StepFrame();
    ASSERT_TRUE(tut().IsTutCompleted(Tut_Goal::KillFirstEnemy));
    EXPECT_EQ(ticker().CurText(), Mng_Tutorial::kTxtGotCoin);
    EXPECT_FALSE(tut().IsTutCompleted(Tut_Goal::GetFirstCoin));
    // The coin step runs once: later slimes only bring the next one.
    for (int i = 0; i < 40 * 60 && !tut().IsTutCompleted(Tut_Goal::GetFirstCoin); ++i) session->StepFrame();
    ASSERT_TRUE(tut().IsTutCompleted(Tut_Goal::GetFirstCoin));
    ASSERT_TRUE(session->PlayThroughEpisodes());  // the coin's episode is read first
    EXPECT_TRUE(ticker().CurText() == Mng_Tutorial::kTxtGrowToLevelTwo || tut().IsTutCompleted(Tut_Goal::BeLevelTwo));
    for (int i = 0; i < 40 * 1800 && !tut().IsTutCompleted(Tut_Goal::KillingFirstBoss); ++i) session->StepFrame();
    for (Tut_Goal g : {Tut_Goal::BeLevelTwo, Tut_Goal::ClearFirstWave, Tut_Goal::MeetFirstBoss, Tut_Goal::KillingFirstBoss,
                       Tut_Goal::GetFirstJewel})
        EXPECT_TRUE(tut().IsTutCompleted(g)) << ToString(g);
    EXPECT_EQ(UnlockedNamed(), kStep10);
}

// Past field wave 500 with the dark temple fully cleared, a boss the player
// kills readies hard mode, and its reward moves the field to wave 501.
TEST_F(TutorialSession, TheHardModeGoalsFollowTheDarkTempleAndTheFiveHundredthWave) {
    struct Case {
        const char* what;
        bool darkCleared;
        int nextWave;
    };
    for (const Case& c : {Case{"dark temple cleared", true, 501}, Case{"dark temple not cleared", false, 522}}) {
        SCOPED_TRACE(c.what);
        // A dragon strong enough for a boss of the five hundreds.
        Container_SaveData saved = Record(3000, {1, 2, 3, 4, 5, 6, 7});
        saved.curWaveCount = 521;
        Start(&saved, 5, false, true);
        if (c.darkCleared) game().Singleton<StoryKeeper>().MarkIsFullWaveCleared(DungeonName::Dungeon_Dark);
        Mng_Wave::Instance()->JumpToRequestedFieldBoss(521);
        for (int i = 0; i < 40 * 120 && FieldWave::Instance()->CurWaveCount() == 521; ++i) session->StepFrame();
        EXPECT_EQ(FieldWave::Instance()->CurWaveCount(), c.nextWave);
        EXPECT_EQ(tut().IsTutCompleted(Tut_Goal::RdyForHardMode), c.darkCleared);
        EXPECT_EQ(tut().IsTutCompleted(Tut_Goal::MoveToHardMode), c.darkCleared);
    }
}

}  // namespace
}  // namespace ew
