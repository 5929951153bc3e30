/*
 * Checks the wave part of the HUD: the stage and kill-count texts, the boss-call button and the
 * auto-boss switch. Most tests run on a fixture that reaches the live widgets through their
 * singletons, push the game into a state through its managers, and then read what the widgets
 * show. GoogleTest builds a new fixture for each test, but the rows of a table inside one test
 * share a session, so each row sets every input it depends on. The first test needs no session,
 * and the last one builds its own because it changes an option of the automatic player.
 */
#include <gtest/gtest.h>

#include "scenery/Controller_BG.h"

#include <string>

#include "core/Mng_Game.h"
#include "economy/Mng_Item.h"
#include "economy/UserProperty.h"
#include "savedata/Container_SaveData.h"
#include "ui/AutoHuntBossSwitch.h"
#include "ui/BossCall.h"
#include "ui/Btn_EachSkill.h"
#include "ui/Btn_Galaxy.h"
#include "ui/HUD_Menu.h"
#include "ui/HudSession.h"
#include "ui/Staff_Warning.h"
#include "ui/FMenu_Upgrade.h"
#include "ui/WaveCountDisplay.h"
#include "waves/Controller_KillCount.h"
#include "waves/FieldWave.h"

namespace ew {
namespace {

// A normal stage counts plainly up to 500 and then shows the excess after a dash, so wave 1234
// reads 500-734. A hard stage subtracts those 500 first: wave 2000 gives 1,500 with a thousands
// separator. Its own long run starts past 5,000, so wave 5600 is 5600 - 500 - 5000 = 100 and reads
// 5000-100. The numbers around a dash carry no separator, as 500-5100 shows.
TEST(WaveCountDisplayText, NormalAndHardStagesAndTheirLongRuns) {
    struct Case {
        int wave;
        bool hard;
        const char* text;
    };
    const Case cases[] = {
        {1, false, "스테이지 : 1"},
        {500, false, "스테이지 : 500"},
        {501, false, "스테이지 : 500-1"},
        {1234, false, "스테이지 : 500-734"},
        {5600, false, "스테이지 : 500-5100"},
        {501, true, "하드 스테이지 : 1"},
        {1234, true, "하드 스테이지 : 734"},
        {2000, true, "하드 스테이지 : 1,500"},
        {5500, true, "하드 스테이지 : 5,000"},
        {5501, true, "하드 스테이지 : 5000-1"},
        {5600, true, "하드 스테이지 : 5000-100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WaveCountDisplay::StageText(c.wave, c.hard), c.text) << c.wave << (c.hard ? " hard" : "");
}

// Each accessor looks its widget up again on every call instead of keeping a pointer, so the tests
// hold no widget state of their own.
class WaveHud : public HudSession {
protected:
    Controller_KillCount& kills() { return *Controller_KillCount::Instance(); }
    UIText& killText() { return *kills().txt_KillCount; }
    UIText& stageText() { return *UILocator::S_waveCountDisplay()->MyText(); }
    BossCall& bossCall() { return *UILocator::S_bossCall(); }
    UIButton& bossButton() { return *bossCall().Go_Btn()->GetComponent<UIButton>(); }
    // The picture that changes sits on a child of the button object, not on the button's own
    // image.
    UIImage& bossPicture() { return *bossCall().Go_Btn()->FindChild("Icon")->GetComponent<UIImage>(); }
    bool Shown(const UIText& t) { return t.gameObject().ActiveInHierarchy(); }
};

TEST_F(WaveHud, KillCounterCountsAgainstTheWaveQuotaAndIsSaved) {
    // The second number in the text is the wave's quota, 7 for wave 3 and 10 for wave 6, so the
    // wave has to be set before the text is compared.
    FieldWave::Instance()->SetCurWaveCount(3);
    kills().SetEnemyKilled(4);
    EXPECT_EQ(killText().text, "4 / 7");
    kills().ResetCounter();
    EXPECT_EQ(killText().text, "0 / 7");
    EXPECT_EQ(kills().EnemyKilled(), 0);
    // A new wave redraws with its own quota.
    kills().SetEnemyKilled(2);
    // Moving to another wave changes the quota only; the 2 kills already counted stay.
    FieldWave::Instance()->SetCurWaveCount(6);
    EXPECT_EQ(killText().text, "2 / 10");
    Container_SaveData record;
    kills().OnNotify(record, ObservableState::SaveRequest);
    EXPECT_EQ(record.killCount, 2);
    // Any other state is not a save: the record is left alone.
    Container_SaveData untouched;
    // The counter still holds 2 here, so a record written by mistake would show 2 and not its
    // initial 0.
    kills().OnNotify(untouched, ObservableState::NumCoinChange);
    EXPECT_EQ(untouched.killCount, 0);
}

// Both wave texts show only after level two, in combat mode, on the field.
TEST_F(WaveHud, WaveTextsShowAtLevelTwoInCombatOnTheField) {
    EXPECT_FALSE(Shown(killText()));
    EXPECT_FALSE(Shown(stageText()));
    ReachLevelTwo();
    EXPECT_TRUE(Shown(killText()));
    EXPECT_TRUE(Shown(stageText()));
    EXPECT_EQ(stageText().text, "스테이지 : 1");

    struct Case {
        GameMode_Dragon mode;
        DungeonName place;
        bool shown;
    };
    // The first three rows each break one condition. The last restores both, which proves that the
    // texts come back after being hidden.
    const Case cases[] = {
        {GameMode_Dragon::EpisodeMode, DungeonName::Field, false},
        {GameMode_Dragon::CombatMode, DungeonName::Dungeon_Ancient, false},
        {GameMode_Dragon::CombatMode, DungeonName::Arena, false},
        {GameMode_Dragon::CombatMode, DungeonName::Field, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.place) + " " + ToString(c.mode));
        wave().SetCurDungeon(c.place);
        episode().SetCurGameMode(c.mode);
        EXPECT_EQ(Shown(killText()), c.shown);
        EXPECT_EQ(Shown(stageText()), c.shown);
    }
}

// The first GrowBody upgrade is what reaches level two in play.
TEST_F(WaveHud, TheFirstGrowBodyUpgradeBringsTheWaveTextsUp) {
    UserProperty::Instance()->AddCoin(1000);
    auto* row = FMenu_Upgrade::Instance()->Row(SkillName::GrowBody);
    // The row is dereferenced next, so a missing one has to end the test here.
    ASSERT_NE(row, nullptr);
    row->OnPressed_BtnUpgrade();
    EXPECT_TRUE(tutorial().IsTutCompleted(Tut_Goal::BeLevelTwo));
    ASSERT_TRUE(session->PlayThroughEpisodes());  // level two's episode is read first
    EXPECT_TRUE(Shown(killText()));
    EXPECT_TRUE(Shown(stageText()));
}

TEST_F(WaveHud, DarkWallpapersTurnTheWaveTextsWhite) {
    struct Case {
        WallpaperType wallpaper;
        Color color;
    };
    // White and black alternate, so from the second row on a text that missed the change would
    // still have the previous row's colour and fail.
    const Case cases[] = {{WallpaperType::Volcano, Color::White()}, {WallpaperType::Forest, Color::Black()},
                          {WallpaperType::Temple, Color::White()}, {WallpaperType::Desert, Color::Black()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.wallpaper));
        // As the game changes it: through the background, which announces it.
        Controller_BG::Instance()->ChangeWallpaper(c.wallpaper);
        EXPECT_EQ(killText().color, c.color);
        EXPECT_EQ(stageText().color, c.color);
        // Its outline is the other colour, so it reads on either.
        EXPECT_NE(killText().outlineColor, c.color);
    }
}

TEST_F(WaveHud, BossCallButtonFollowsTheTrialThePlaceAndTheMode) {
    using L = BossCall::Look;
    struct Case {
        DungeonName place;
        BossTrial trial;
        GameMode_Dragon mode;
        L look;
    };
    const auto combat = GameMode_Dragon::CombatMode, episodeMode = GameMode_Dragon::EpisodeMode;
    // On the field a lost boss can be called and either kind of fight can be left. In the dungeon
    // and the arena only a special fight shows the button, and a lost boss there offers no new
    // call. The episode-mode row repeats the first row's place and trial, so the mode alone hides
    // the button.
    const Case cases[] = {
        {DungeonName::Field, BossTrial::Failed_So_GrindingMore, combat, L::BossCall},
        {DungeonName::Field, BossTrial::InCombat_Normal, combat, L::LeaveBattle},
        {DungeonName::Field, BossTrial::InCombat_Special, combat, L::LeaveBattle},
        {DungeonName::Field, BossTrial::Inc_Normal, combat, L::Hidden},  // the boss is on its way
        {DungeonName::Field, BossTrial::Inc_Special, combat, L::Hidden},
        {DungeonName::Field, BossTrial::JustKilled, combat, L::Hidden},  // the reward popup is up
        {DungeonName::Field, BossTrial::NotMetYet, combat, L::Hidden},
        {DungeonName::Field, BossTrial::Failed_So_GrindingMore, episodeMode, L::Hidden},
        {DungeonName::Dungeon_Ancient, BossTrial::InCombat_Special, combat, L::LeaveBattle},
        {DungeonName::Dungeon_Ancient, BossTrial::InCombat_Normal, combat, L::Hidden},
        {DungeonName::Dungeon_Ancient, BossTrial::Failed_So_GrindingMore, combat, L::Hidden},
        {DungeonName::Arena, BossTrial::InCombat_Special, combat, L::LeaveBattle},
        {DungeonName::Arena, BossTrial::Failed_So_GrindingMore, combat, L::Hidden},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.place) + " " + ToString(c.trial) + " " + ToString(c.mode));
        // The look depends on all three values together, so it is read only after the last of them
        // is set; the looks in between are not checked.
        episode().SetCurGameMode(c.mode);
        wave().SetCurDungeon(c.place);
        wave().SetCurBossTrial(c.trial);
        EXPECT_EQ(bossCall().CurLook(), c.look);
        EXPECT_EQ(bossButton().Shown(), c.look != L::Hidden);
        // A hidden button has no expected picture, so the sprite is compared only for the two
        // visible looks.
        if (c.look != L::Hidden) {
            EXPECT_EQ(bossPicture().sprite,
                      c.look == L::BossCall ? bossCall().Spr_BossCall() : bossCall().Spr_LeaveBattle());
        }
    }
}

// Giving up a field boss fails it on the next frame, with the warning; then
// the same button calls the boss back.
TEST_F(WaveHud, LeavingAFieldBossLosesItAndTheButtonCallsItAgain) {
    // The first call goes straight to the wave manager, since the button is not yet offering one;
    // the boss is then on its way and the button stays hidden.
    wave().RequestSpawnForBtnBossCall();
    EXPECT_FALSE(bossButton().Shown());
    ASSERT_TRUE(PlayUntil([&] { return wave().CurBossTrial() == BossTrial::InCombat_Normal; }, 10));
    // The first boss brings the tutorial's talk; the button waits for the battle.
    EXPECT_EQ(bossCall().CurLook(), BossCall::Look::Hidden);
    ASSERT_TRUE(session->PlayThroughEpisodes());
    ASSERT_EQ(bossCall().CurLook(), BossCall::Look::LeaveBattle);
    Tap(bossButton());
    // The short limit makes the loss follow the tap almost at once, though it still needs the game
    // to run on.
    ASSERT_TRUE(PlayUntil([&] { return wave().CurBossTrial() == BossTrial::Failed_So_GrindingMore; }, 0.2));
    EXPECT_TRUE(Staff_Warning::Instance()->IsShown());
    EXPECT_EQ(Staff_Warning::Instance()->txt_Warning->text, "패 배");
    EXPECT_EQ(bossCall().CurLook(), BossCall::Look::BossCall);
    Tap(bossButton());
    // No time is played between the tap and this check, so calling the boss must change the trial
    // within the tap itself, unlike leaving the battle.
    EXPECT_EQ(wave().CurBossTrial(), BossTrial::Inc_Normal);
    EXPECT_FALSE(bossButton().Shown());
}

TEST_F(WaveHud, AutoBossSwitchFlipsTheManagersFlagAndItsLook) {
    // The switch is found by its object name, and its caption, picture and button are all read
    // from that one object.
    auto* obj = Find("BtnAutoHuntBoss");
    ASSERT_NE(obj, nullptr);
    auto& button = *obj->GetComponent<UIButton>();
    auto& caption = *obj->FindChild("Caption")->GetComponent<UIText>();
    auto& image = *obj->GetComponent<UIImage>();
    auto* mg = Mng_Game::Instance();
    EXPECT_TRUE(mg->_isAutoHuntBossRetrialOn);
    EXPECT_EQ(caption.text, "자동 보스도전 활성");
    EXPECT_EQ(image.color, AutoHuntBossSwitch::kOn);
    // Two taps make a round trip: the first turns flag, caption and colour off together, the
    // second must bring the flag and caption back.
    Tap(button);
    EXPECT_FALSE(mg->_isAutoHuntBossRetrialOn);
    EXPECT_EQ(caption.text, "자동 보스도전 비활성");
    EXPECT_EQ(image.color, AutoHuntBossSwitch::kOff);
    Tap(button);
    EXPECT_TRUE(mg->_isAutoHuntBossRetrialOn);
    EXPECT_EQ(caption.text, "자동 보스도전 활성");
}

// While the auto-hunt item runs, each automatic upgrade pass presses the
// boss-call button after a lost boss, unless the player switched that off.
TEST_F(WaveHud, AutomaticUpgradesCallALostBossOnlyWithTheSwitchOn) {
    auto* mg = Mng_Game::Instance();
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        mg->_isAutoHuntBossRetrialOn = on;
        // The trial is set to lost again on each pass, so both passes start from the same state
        // and differ only in the switch.
        wave().SetCurBossTrial(BossTrial::Failed_So_GrindingMore);
        // The upgrade pass is called directly, so the test needs neither the item nor its timing.
        HUD_Menu::Instance()->UpgradeSkillAutomatically();
        EXPECT_EQ(wave().CurBossTrial(), on ? BossTrial::Inc_Normal : BossTrial::Failed_So_GrindingMore);
    }
}

// The automatic player calls a lost boss again by touching the button, after its delay.
TEST(AutoPlayerBossRecall, TouchesTheBossCallButtonAfterTheDelay) {
    SetLogSink([](LogLevel, std::string_view, std::string_view) {});
    HeadlessSession::Options o;
    // The delay is set before the options are moved into the session, which takes them at
    // construction.
    o.player.bossRecallDelay = 2;
    HeadlessSession session(std::move(o));
    session.Play(1);
    // Pending episodes are played out first, so that they do not hold up the recall being timed
    // below.
    ASSERT_TRUE(session.PlayThroughEpisodes());
    auto* wave = Mng_Wave::Instance();
    wave->SetCurBossTrial(BossTrial::Failed_So_GrindingMore);
    // After 1.5 of the delay of 2 the boss must still be lost; one more brings the total to 2.5,
    // past the delay, and the boss must be on its way.
    session.Play(1.5);
    EXPECT_EQ(wave->CurBossTrial(), BossTrial::Failed_So_GrindingMore);
    session.Play(1);
    EXPECT_EQ(wave->CurBossTrial(), BossTrial::Inc_Normal);
    ResetLogSink();
}

}  // namespace
}  // namespace ew
