/*
 * Drives a whole game without a screen and checks its shell: version parsing, the prologue,
 * automatic and pause saves, the back key, the quit text, and resuming a saved game.
 * PlaygroundFixture steps a HeadlessSession from the intro into the playground and past the point
 * where saving starts. Its tests then queue input or step frames, and read the results from the
 * saver's counters, the in-memory preference store and the singletons. Queued input takes effect
 * in a frame, so a step has to follow it before anything is checked. Tests about the intro, a
 * loaded record or a plain simulated run build their own session instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/Mng_PlayerSkill.h"
#include "combat/Player.h"
#include "combat/Root_CharSkin.h"
#include "core/DisplayQuit.h"
#include "core/EscapeKeyHandler.h"
#include "core/Mng_Game.h"
#include "core/ObserverLocator.h"
#include "core/Version.h"
#include "game/HeadlessSession.h"
#include "game/Mng_Scn_Playground.h"
#include "persistence/Loader.h"
#include "persistence/Saver.h"
#include "platform/MemoryPrefStore.h"
#include "savedata/Container_SaveData.h"
#include "story/Mng_Episode.h"
#include "story/Mng_Tutorial.h"
#include "story/TextEmitter.h"
#include "ui/TextOnlyPopupSelector.h"

namespace ew {
namespace {

TEST(VersionTest, ParsesAndCompares) {
    struct Case {
        const char* text;
        Version expected;
    };
    for (const Case& c : {Case{"1.2.3", {1, 2, 3}}, Case{" 2.10.0 ", {2, 10, 0}}, Case{"1.2", {0, 0, 0}},
                          Case{"1.2.3.4", {1, 2, 3}}, Case{"1.x.3", {0, 0, 0}}, Case{"", {0, 0, 0}},
                          Case{"1..3", {0, 0, 0}}, Case{"99999999999.1.1", {0, 0, 0}}})
        EXPECT_EQ(Version(c.text), c.expected) << "'" << c.text << "'";
    // Parts compare as numbers from the left: 1.10.0 beats 1.9.9 because 10 > 9, although as text
    // "1.10" would sort before "1.9". Equal versions count as greater or equal.
    EXPECT_TRUE(Version(1, 10, 0).IsGTE(1, 9, 9));
    EXPECT_TRUE(Version(1, 2, 3).IsGTE(1, 2, 3));
    EXPECT_FALSE(Version(1, 2, 3).IsGTE(2, 0, 0));
    EXPECT_FALSE(Version(1, 2, 3).IsGTE(1, 2, 4));
    EXPECT_EQ(Version(2, 10, 0).ToString(), "2.10.0");
}

// A headless game that has just entered the playground.
class PlaygroundFixture : public ::testing::Test {
protected:
    // Checks here are EXPECT, not ASSERT, because a fatal gtest assertion returns from its
    // function and cannot be used in a constructor.
    explicit PlaygroundFixture(BuildSwitches s = Defaults()) {
        HeadlessSession::Options o;
        o.switches = s;
        auto prefs = MakeMemoryPrefStore();
        // The raw pointer has to be taken before the move. The session owns the store afterwards,
        // so prefs_ is valid only as long as session_ lives.
        prefs_ = prefs.get();
        o.prefs = std::move(prefs);
        session_ = std::make_unique<HeadlessSession>(std::move(o));
        // The simulator runs 40 frames to a game second, so 200 frames give the intro five seconds
        // to reach the playground.
        for (int i = 0; i < 200 && !Playground(); ++i) session_->StepFrame();
        EXPECT_NE(Playground(), nullptr);
        // The prologue is read first; the game clock stands still meanwhile.
        EXPECT_TRUE(session_->PlayThroughEpisodes());
        // Past level 1, where the game starts saving.
        if (auto* skills = Mng_PlayerSkill::Instance()) {
            // Setting the level does not stand in for the announcement here: observers are told of
            // level 3 separately, and the tutorial goal is marked complete by hand.
            skills->Controller().UpdateSkillLvl_N_Sync(SkillName::GrowBody, 3);
            ObserverLocator::Instance().GrowBodyLvlMonitor().NotifyObserver(3, ObservableState::GrowBodyLevelUp);
            Mng_Tutorial::Instance()->MarkTutCompletion(Tut_Goal::BeLevelTwo);
        }
        // Taken last, so the save times in the timer test count from the end of this setup and
        // leave out the intro and the prologue.
        startTime_ = game().clock().time;
    }
    // Static, because it supplies a constructor argument before the object exists. The version set
    // here is the one the save record test expects back.
    static BuildSwitches Defaults() {
        BuildSwitches s;
        s.version = "1.4.2";
        return s;
    }
    Game& game() { return session_->game(); }
    Mng_Scn_Playground* Playground() { return game().FindObjectOfType<Mng_Scn_Playground>(false); }
    Saver& saver() { return Mng_Game::Instance()->M_saver(); }
    TextOnlyPopupBoard* TopBoard() { return TextOnlyPopupSelector::Instance()->TopmostUpBoard(); }
    // The key is only queued, and the frame that follows handles it. When this returns, the popup
    // or quit reaction can be checked.
    void PressBack() {
        game().input().QueueBackKeyReleased();
        session_->StepFrame();
    }

    std::unique_ptr<HeadlessSession> session_;
    MemoryPrefStore* prefs_ = nullptr;
    double startTime_ = 0;
};

// After six episode requests the game must be in combat mode, at normal time scale, and showing
// the first tutorial text.
TEST_F(PlaygroundFixture, NewGameRunsThePrologueThenTheFirstKillStep) {
    auto* epi = Mng_Episode::Instance();
    EXPECT_EQ(epi->EpisodesRequested(), 6);
    EXPECT_EQ(TextEmitter::Instance()->CurText(), Mng_Tutorial::kTxtTouchToAttack);
    EXPECT_TRUE(epi->IsCombatMode());
    EXPECT_TRUE(Playground()->IsScnPGReadyToGo());
    EXPECT_EQ(game().clock().timeScale, 1.0f);
}

class SkipPrologueFixture : public PlaygroundFixture {
protected:
    // Skip() runs before the base class is constructed, so it has to be static and may not touch
    // any member.
    SkipPrologueFixture() : PlaygroundFixture(Skip()) {}
    static BuildSwitches Skip() {
        BuildSwitches s = Defaults();
        s.doYouWantSkipPrologue = true;
        return s;
    }
};

TEST_F(SkipPrologueFixture, PlaysOnlyTheLastProloguePage) {
    EXPECT_EQ(Mng_Episode::Instance()->EpisodesRequested(), 1);
    EXPECT_EQ(TextEmitter::Instance()->CurText(), Mng_Tutorial::kTxtTouchToAttack);
}

// Saves are spotted by watching the saver's counters change from frame to frame. Local and cloud
// saves run on separate timers, so they are collected in separate lists.
TEST_F(PlaygroundFixture, AutomaticSavesFollowTheirTimersAndAlternateSlots) {
    struct Save {
        double at;
        std::string key;
    };
    std::vector<Save> local;
    std::vector<double> cloud;
    // The starting counts are read first, so that requests made during setup are not taken for
    // timed saves.
    int lastLocal = saver().LocalSaveRequests(), lastCloud = saver().CloudSaveRequests();
    while (game().clock().time - startTime_ < 2300) {
        session_->StepFrame();
        if (saver().LocalSaveRequests() != lastLocal) {
            lastLocal = saver().LocalSaveRequests();
            local.push_back({game().clock().time - startTime_, saver().LastLocalKey()});
        }
        if (saver().CloudSaveRequests() != lastCloud) {
            lastCloud = saver().CloudSaveRequests();
            cloud.push_back(game().clock().time - startTime_);
        }
    }
    // The first local save is due at 120 s and the next ones 255 s apart: 120, 375, 630 and so on
    // to 2160. The tenth would be due at 2415, after the loop's 2300 s.
    const double due[] = {120, 375, 630, 885, 1140, 1395, 1650, 1905, 2160};
    ASSERT_EQ(local.size(), std::size(due));
    for (std::size_t i = 0; i < local.size(); ++i) {
        EXPECT_GT(local[i].at, due[i]);
        // A frame lasts 0.025 s, so a save that runs in the first frame past its due time lies
        // within this 0.03 s margin.
        EXPECT_LE(local[i].at, due[i] + 0.03);
        // The backup slot goes first and the main slot second, so a save in one slot leaves the
        // previous save in the other untouched.
        EXPECT_EQ(local[i].key, i % 2 == 0 ? Saver::kBackupSaveKey : Saver::kMainSaveKey);
    }
    ASSERT_EQ(cloud.size(), 3u);
    // Cloud saves fall at 251, 1253 and 2255 s. The next, at 3257, is outside the run.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(cloud[i], 251 + 1002.0 * i, 0.03);
    // Every automatic local save flushes the store.
    EXPECT_EQ(prefs_->SaveCount(), local.size());
}

// Overdue local saves are worked off one in a frame instead of being merged or dropped. The 700 s
// frame makes the first, two more frames bring the total to three, and the fourth frame adds none
// because 885 s has not come. One cloud save, due at 251 s, was missed as well.
TEST_F(PlaygroundFixture, ALongStallIsCaughtUpOneSavePerFrame) {
    game().Step(700);  // one frame that took 700 s
    EXPECT_EQ(Playground()->AutoLocalSaves(), 1);
    session_->StepFrame();
    session_->StepFrame();
    EXPECT_EQ(Playground()->AutoLocalSaves(), 3);  // 120, 375, 630 all past due
    session_->StepFrame();
    EXPECT_EQ(Playground()->AutoLocalSaves(), 3);
    EXPECT_EQ(Playground()->AutoCloudSaves(), 1);
}

TEST_F(PlaygroundFixture, BackKeyAsksToQuitAndConfirmingSavesFlushedThenQuits) {
    PressBack();
    auto* board = TopBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->Text()->text, EscapeKeyHandler::kQuitQuestion);
    EXPECT_FALSE(game().QuitRequested());
    // Remembering the count lets the test prove that confirming flushes the store exactly once.
    const auto flushes = prefs_->SaveCount();
    board->DefaultButton()->Press();  // "네"
    EXPECT_TRUE(DisplayQuit::Instance()->IsUnderDisplay());
    EXPECT_EQ(saver().LastLocalKey(), Saver::kMainSaveKey);
    EXPECT_EQ(prefs_->SaveCount(), flushes + 1);
    EXPECT_EQ(saver().CloudSaveRequests(), 1);
    EXPECT_TRUE(game().QuitRequested());  // the refused cloud save quits at once
    // Pressing back again while quitting starts nothing new.
    PressBack();
    // Neither a second back key nor a direct quit call may request another cloud save once
    // quitting has begun, so the count stays at one.
    EscapeKeyHandler::Instance()->QuitGameGracefully();
    EXPECT_EQ(saver().CloudSaveRequests(), 1);
}

TEST_F(PlaygroundFixture, BackKeyClosesOnePopupPerPress) {
    int okCalls = 0;
    TextOnlyPopupSelector::Instance()->ActivateOneBtnBoard("보상", [&] { ++okCalls; });
    PressBack();  // closes the board (answers OK), no quit question
    EXPECT_EQ(okCalls, 1);
    EXPECT_EQ(TopBoard(), nullptr);
    // The mark that a popup took the key must be cleared by the end of the frame, or the next
    // press would not reach the quit question.
    EXPECT_FALSE(EscapeKeyHandler::Instance()->AnyPopupShutDownByBtnEscape);
    PressBack();  // now the quit question
    ASSERT_NE(TopBoard(), nullptr);
    PressBack();  // answers "아니요"
    EXPECT_EQ(TopBoard(), nullptr);
    EXPECT_FALSE(game().QuitRequested());

    int first = 0, second = 0;
    TextOnlyPopupSelector::Instance()->ActivateOneBtnBoard("하나", [&] { ++first; });
    TextOnlyPopupSelector::Instance()->ActivateOneBtnBoard("둘", [&] { ++second; });
    PressBack();
    // Only the sum is checked: one press closes one of the two boards, and the test leaves open
    // which one goes first.
    EXPECT_EQ(first + second, 1);
    PressBack();
    EXPECT_EQ(first + second, 2);
}

// A pause may be the last thing the game gets to handle, so its save must be flushed at once. The
// key is absent beforehand and still there after the simulated crash, which shows that this very
// save reached the store.
TEST_F(PlaygroundFixture, PausingSavesTheMainSlotWithAFlush) {
    const auto flushes = prefs_->SaveCount();
    const int requests = saver().LocalSaveRequests();
    game().input().QueueAppPause(false);  // resuming saves nothing
    session_->StepFrame();
    EXPECT_EQ(saver().LocalSaveRequests(), requests);
    EXPECT_EQ(prefs_->SaveCount(), flushes);
    ASSERT_FALSE(prefs_->HasKey(Saver::kMainSaveKey));
    game().input().QueueAppPause(true);
    session_->StepFrame();
    EXPECT_EQ(saver().LocalSaveRequests(), requests + 1);
    EXPECT_EQ(saver().LastLocalKey(), Saver::kMainSaveKey);
    EXPECT_EQ(prefs_->SaveCount(), flushes + 1);
    prefs_->SimulateCrash();
    EXPECT_TRUE(prefs_->HasKey(Saver::kMainSaveKey));
}

TEST_F(PlaygroundFixture, QuitTextRunsItsDotsOnRealTime) {
    auto* dq = DisplayQuit::Instance();
    dq->Show();
    std::vector<std::string> seen;
    // With game time stopped, the text can only move on if the dots count real time.
    game().SetTimeScale(0);
    for (int i = 0; i < 40; ++i) {
        session_->StepFrame();
        // Many frames show the same text, so only changes are recorded.
        if (seen.empty() || seen.back() != dq->_txt_displayQuit->text) seen.push_back(dq->_txt_displayQuit->text);
    }
    ASSERT_GE(seen.size(), 5u);
    EXPECT_EQ(seen[0], "게임 종료 중");
    EXPECT_EQ(seen[1], "게임 종료 중.");
    EXPECT_EQ(seen[2], "게임 종료 중..");
    // The dots go from two straight to four and then start over, so there is no text with three.
    EXPECT_EQ(seen[3], "게임 종료 중....");
    EXPECT_EQ(seen[4], "게임 종료 중");
}

// The record travels by reference through the observer call, and the managers that own its fields
// write their part into it.
TEST_F(PlaygroundFixture, SaveRecordCarriesTheManagersFields) {
    Container_SaveData record;
    Mng_Game::Instance()->IsRateUsClicked = true;
    ObserverLocator::Instance().Save_Load_RequestMonitor().NotifyObserver(record, ObservableState::SaveRequest);
    EXPECT_EQ(record.versionNumber, "1.4.2");
    EXPECT_TRUE(record.isRateUsClicked);
    EXPECT_TRUE(record.isTermAgreed);  // the simulated player agreed at the intro
    EXPECT_EQ(record.savedGameMode, static_cast<int>(GameMode_Dragon::CombatMode));

    // Any other state is refused by every owner: not one field is written.
    Container_SaveData untouched;
    // A record sent with another state must come back equal to a default one. Without that
    // refusal, an unrelated notification could overwrite save fields.
    ObserverLocator::Instance().Save_Load_RequestMonitor().NotifyObserver(untouched, ObservableState::NumSlimeKill);
    EXPECT_EQ(untouched.versionNumber, "");
    EXPECT_TRUE(Container_SaveData::Compare(untouched, Container_SaveData{}));
    EXPECT_FALSE(untouched.dungeonVisitLogs);  // the one field Compare skips
}

TEST(IntroScene, BackKeyQuitsAtOnceWithoutSaving) {
    HeadlessSession::Options o;
    HeadlessSession session(std::move(o));
    auto& game = session.game();
    EXPECT_EQ(game.ActiveSceneName(), "Intro");
    game.input().QueueBackKeyReleased();
    game.Step();
    EXPECT_TRUE(game.QuitRequested());
    EXPECT_EQ(Mng_Game::Instance()->M_saver().LocalSaveRequests(), 0);
}

// Skin number 9 is shown as the red dragon. 500 and 0 do not resume a skin and must still give the
// player a visible dragon, the basic baby.
TEST(LoadedGame, ResumesTheSavedSkinOrFallsBackToTheBabyDragon) {
    struct Case {
        int savedSkin;
        CharSkinName shown;
    };
    for (const Case& c : {Case{9, CharSkinName::Dra_Red}, Case{500, CharSkinName::Dra_Basic_Baby},
                          Case{0, CharSkinName::Dra_Basic_Baby}}) {
        HeadlessSession session(HeadlessSession::Options{});
        Container_SaveData record;
        record.curSkin = c.savedSkin;
        record.skills = Container_SaveData::Grid2{{20, 2}};
        record.skinsThatIHave = Container_SaveData::Grid2{};
        // The record is handed over before the first frame runs, while the game is still in the
        // intro, so the playground starts from it instead of a new game.
        ASSERT_TRUE(Mng_Game::Instance()->M_loader().AcceptContainer(record));
        for (int i = 0; i < 200 && !Player::Instance(); ++i) session.StepFrame();
        session.Play(0.5);
        ASSERT_NE(Player::Instance(), nullptr);
        ASSERT_NE(Player::Instance()->curInstantiatedSkin(), nullptr);
        EXPECT_EQ(Player::Instance()->curInstantiatedSkin()->theSkinName, c.shown) << c.savedSkin;
        EXPECT_EQ(Mng_Episode::Instance()->EpisodesRequested(), 0);  // no prologue for a loaded game
        EXPECT_TRUE(Mng_Episode::Instance()->IsCombatMode());
    }
}

// In the intro there is no playground state worth storing, so the saver refuses even a direct
// request: no accepted save is counted and no key is written.
TEST(SaverTest, RefusesBeforeThePlaygroundIsReady) {
    HeadlessSession session(HeadlessSession::Options{});
    ASSERT_EQ(session.game().ActiveSceneName(), "Intro");
    Saver& saver = Mng_Game::Instance()->M_saver();
    EXPECT_TRUE(saver.IsDangerousSave());
    EXPECT_FALSE(saver.SaveLocal(Saver::kMainSaveKey, true));
    EXPECT_EQ(saver.LocalSavesAccepted(), 0);
    EXPECT_FALSE(session.game().prefs().HasKey(Saver::kMainSaveKey));
}

TEST(Simulator, TenMinutesGiveTwoLocalSavesAndOneCloudRequest) {
    HeadlessSession session(HeadlessSession::Options{});
    session.Play(600);
    auto s = session.Summarize();
    // 600 s at 40 frames a second make 24000 frames. Local saves at 120 and 375 s fit in, while
    // the third needs 630 s. The one cloud request is the one due at 251 s, and the next would be
    // at 1253 s.
    EXPECT_EQ(s.frames, 24000);
    EXPECT_DOUBLE_EQ(s.playSeconds, 600);
    EXPECT_EQ(s.localSaves, 2);
    EXPECT_EQ(s.cloudSaveRequests, 1);
    EXPECT_EQ(s.scene, "Playground");
    EXPECT_NE(s.ToJson().find("\"local_saves\":2"), std::string::npos);
}

}  // namespace
}  // namespace ew
