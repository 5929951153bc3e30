/*
 * Checks the small parts of the battle screen against the game state that drives them: counters,
 * text colours, the warning line, touch blocking, switches by mode and place, the adventure
 * button, version text and developer objects. Most tests use a session that has already passed the
 * prologue and has its buttons unlocked; they change state through the managers or the observer
 * monitors and read the widgets back by singleton or object name. A touch or a timer takes effect
 * only when frames are stepped, while changes of mode, place or level are expected to show at
 * once. The UI manager's tests build a bare game by hand instead, because they check what happens
 * while that component is being added.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/Mng_PlayerSkill.h"
#include "data/DBLocator.h"
#include "economy/UserProperty.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "ui/Btn_EachSkill.h"
#include "ui/Btn_Galaxy.h"
#include "ui/CoinDisplay.h"
#include "ui/GoSwitchByCombatMode.h"
#include "ui/HUD_Menu.h"
#include "ui/HudSession.h"
#include "ui/JewelDisplay.h"
#include "ui/LoadingBlocker.h"
#include "ui/Mng_UI.h"
#include "ui/Staff_Warning.h"
#include "ui/FMenu_Upgrade.h"

namespace ew {
namespace {

class HudBits : public HudSession {
protected:
    // The base constructor builds and runs the session with these switches, so a derived fixture
    // has to pass its own up here; changing them in its body would come too late.
    explicit HudBits(BuildSwitches s = Normal()) : HudSession(s) {}
    CoinDisplay& coins() { return *UILocator::S_coinDisplay(); }
    JewelDisplay& jewels() { return *UILocator::S_jewelDisplay(); }
    Btn_Galaxy& adventure() { return *Find("BtnAdventure")->GetComponent<Btn_Galaxy>(); }
    // Stores the level first and broadcasts it second, so an observer that looks the level up
    // instead of taking the argument finds the new value too. This goes around the upgrade menu
    // and its price.
    void GrowBodyLevelUp(int level) {
        Mng_PlayerSkill::Instance()->Controller().UpdateSkillLvl_N_Sync(SkillName::GrowBody, level);
        ObserverLocator::Instance().GrowBodyLvlMonitor().NotifyObserver(level, ObservableState::GrowBodyLevelUp);
    }
    void Play(double seconds) { session->Play(seconds); }
};

TEST_F(HudBits, CountersZoomOnlyWhileTheyAreOnScreen) {
    // Start-up may already have zoomed this counter, so later checks compare with this reading.
    const int zooms = coins().Zooms();
    UserProperty::Instance()->AddCoin(1234);
    // The new player starts without coins, so the text is just the amount added, with a comma
    // between thousands; the 1000 added below makes it 2,234.
    EXPECT_EQ(coins().MyText()->text, "1,234");
    EXPECT_EQ(coins().Zooms(), zooms + 1);
    // Read before a frame is stepped, since an animator may use up a trigger when it updates.
    EXPECT_TRUE(coins().Go_UI()->GetComponent<Animator>()->IsTriggerSet("Zoom"));

    // An episode hides the counters; a change then only takes the number.
    episode().SetCurGameMode(GameMode_Dragon::EpisodeMode);
    // No frame passes between the mode change and these checks, so the hiding has to happen inside
    // the call.
    EXPECT_FALSE(coins().Go_UI()->ActiveSelf());
    EXPECT_FALSE(jewels().Go_UI()->ActiveSelf());
    UserProperty::Instance()->AddCoin(1000);
    UserProperty::Instance()->AddJewel(3);
    EXPECT_EQ(coins().MyText()->text, "2,234");
    EXPECT_EQ(jewels().MyText()->text, "3");
    EXPECT_EQ(coins().Zooms(), zooms + 1);
    // An absolute zero, not a difference: start-up must not have zoomed the jewel counter either.
    EXPECT_EQ(jewels().Zooms(), 0);

    episode().SetCurGameMode(GameMode_Dragon::CombatMode);
    EXPECT_TRUE(coins().Go_UI()->ActiveSelf());
    EXPECT_TRUE(jewels().Go_UI()->ActiveSelf());
}

TEST_F(HudBits, TempleTurnsBothCountersWhiteAndLeavingItBlack) {
    for (WallpaperType w : {WallpaperType::Temple, WallpaperType::Beach, WallpaperType::Volcano, WallpaperType::Shrine}) {
        SCOPED_TRACE(ToString(w));
        SetWallpaper(w);
        // Volcano counts as dark along with Temple. The list alternates dark and light, so from
        // the second wallpaper on each step has to change the colour and cannot pass on what the
        // previous one left.
        const bool dark = w == WallpaperType::Temple || w == WallpaperType::Volcano;
        EXPECT_EQ(coins().MyText()->color, dark ? Color::White() : Color::Black());
        EXPECT_EQ(jewels().MyText()->color, dark ? Color::White() : Color::Black());
    }
}

TEST_F(HudBits, WarningPopsThenGoesAwayAndAPopRestartsIt) {
    auto& warning = *Staff_Warning::Instance();
    EXPECT_FALSE(warning.IsShown());
    // A number is accepted as well as a text and appears as its decimal digits.
    warning.PopWarningMsg(42);
    EXPECT_TRUE(warning.IsShown());
    EXPECT_EQ(warning.txt_Warning->text, "42");
    // The extra 0.2 s is a margin for time that advances in whole frames; waiting exactly the
    // shown time could end just short of it.
    Play(Staff_Warning::kShownSeconds + 0.2);
    EXPECT_FALSE(warning.IsShown());

    warning.PopWarningMsg("패 배");
    Play(Staff_Warning::kShownSeconds * 0.7);
    warning.PopWarningMsg("패 배");
    // By now 1.4 shown times have passed since the first pop but only 0.7 since the second, so a
    // timer that was not restarted would have hidden the text. The 0.5 that follows brings the
    // second to 1.2, past its end.
    Play(Staff_Warning::kShownSeconds * 0.7);
    EXPECT_TRUE(warning.IsShown());  // the second pop has its own full time
    Play(Staff_Warning::kShownSeconds * 0.5);
    EXPECT_FALSE(warning.IsShown());
}

TEST_F(HudBits, LoadingBlockerTakesEveryTouchUntilUnlocked) {
    auto& blocker = *UILocator::S_loadingBlocker();
    auto* upgrade = HUD_Menu::Instance()->MenuButton()->Button();
    auto& anim = *Find("LoadingBlocker")->GetComponent<Animator>();
    blocker.LockScreen();
    EXPECT_TRUE(blocker.IsLocked());
    EXPECT_TRUE(anim.GetBool("On"));
    // The touch is aimed at the button's own centre and still opens nothing. The same tap after
    // unlocking does open the menu, which shows that the lock stopped it and not a missed
    // position.
    Tap(*upgrade);
    EXPECT_FALSE(FMenu_Upgrade::Instance()->IsMenuShown());
    // The next test uses this same point and gets a screen touch from it, so here it is the lock,
    // not a button at that spot, that keeps the flag down.
    game().input().QueueTouch({700, 300});
    session->StepFrame();
    EXPECT_FALSE(Mng_UI::Instance()->IsScreenTouched);  // nor does the battlefield get it

    blocker.UnlockScreen();
    EXPECT_FALSE(blocker.IsLocked());
    EXPECT_FALSE(anim.GetBool("On"));
    Tap(*upgrade);
    EXPECT_TRUE(FMenu_Upgrade::Instance()->IsMenuShown());
}

TEST_F(HudBits, ScreenTouchIsOnlyATouchNoButtonTook) {
    game().input().QueueTouch({700, 300});
    session->StepFrame();
    EXPECT_TRUE(Mng_UI::Instance()->IsScreenTouched);
    // The flag describes a single frame: one frame without a new touch clears it.
    session->StepFrame();
    EXPECT_FALSE(Mng_UI::Instance()->IsScreenTouched);
    Tap(*Find("BtnAutoHuntBoss")->GetComponent<UIButton>());
    EXPECT_FALSE(Mng_UI::Instance()->IsScreenTouched);
}

TEST_F(HudBits, CombatModeSwitchShowsItsObjectsByModeAndPlace) {
    auto& a = game().CreateObject("SwitchedA");
    auto& b = game().CreateObject("SwitchedB");
    auto& c = game().CreateObject("SwitchedC");
    // The first argument ties the objects to combat mode, the second lists the places that hide
    // them, the third the objects themselves. Switch1 therefore shows its pair only in combat mode
    // and outside Arena and Dungeon_Ancient.
    game().CreateObject("Switch1").AddComponent<GoSwitchByCombatMode>(
        true, std::vector<DungeonName>{DungeonName::Arena, DungeonName::Dungeon_Ancient}, std::vector<GameObject*>{&a, &b});
    // Not tied to the mode: only the places count.
    game().CreateObject("Switch2").AddComponent<GoSwitchByCombatMode>(
        false, std::vector<DungeonName>{DungeonName::Arena}, std::vector<GameObject*>{&c});
    struct Case {
        GameMode_Dragon mode;
        DungeonName place;
        // firstShown is expected of both objects under Switch1, secondShown of the single one
        // under Switch2.
        bool firstShown, secondShown;
    };
    // Dungeon_Ancient is in the first list only, so that row separates the two switches. The last
    // row is back on the Field, where nothing but the mode can hide the first pair. The rows share
    // one session, each starting from what the row before left.
    const Case cases[] = {
        {GameMode_Dragon::CombatMode, DungeonName::Field, true, true},
        {GameMode_Dragon::CombatMode, DungeonName::Arena, false, false},
        {GameMode_Dragon::CombatMode, DungeonName::Dungeon_Ancient, false, true},
        {GameMode_Dragon::CombatMode, DungeonName::Dungeon_Wyvern, true, true},
        {GameMode_Dragon::EpisodeMode, DungeonName::Field, false, true},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(ToString(cs.place) + " " + ToString(cs.mode));
        wave().SetCurDungeon(cs.place);
        episode().SetCurGameMode(cs.mode);
        EXPECT_EQ(a.ActiveSelf(), cs.firstShown);
        EXPECT_EQ(b.ActiveSelf(), cs.firstShown);
        EXPECT_EQ(c.ActiveSelf(), cs.secondShown);
    }
}

// The HUD's own switches: the bottom menu only in combat, the auto-boss switch not in the arena.
TEST_F(HudBits, BottomMenuAndAutoBossSwitchFollowTheMode) {
    auto* menu = &HUD_Menu::Instance()->gameObject();
    auto* autoBoss = Find("BtnAutoHuntBoss");
    episode().SetCurGameMode(GameMode_Dragon::EpisodeMode);
    EXPECT_FALSE(menu->ActiveSelf());
    // Looked up after it has been hidden, so Find has to return inactive objects as well.
    EXPECT_FALSE(Find("BtnAdventure")->ActiveSelf());
    EXPECT_FALSE(autoBoss->ActiveSelf());
    episode().SetCurGameMode(GameMode_Dragon::CombatMode);
    EXPECT_TRUE(menu->ActiveSelf());
    EXPECT_TRUE(autoBoss->ActiveSelf());
    wave().SetCurDungeon(DungeonName::Arena);
    EXPECT_FALSE(autoBoss->ActiveSelf());
    EXPECT_TRUE(menu->ActiveSelf());
}

TEST_F(HudBits, AdventureButtonWaitsForLevelEightOrASoulPieceAndOnlyOnTheField) {
    EXPECT_FALSE(adventure().Interactable());
    GrowBodyLevelUp(7);
    EXPECT_FALSE(adventure().Interactable());
    // The level-up itself lights it: the player need not leave the field first.
    GrowBodyLevelUp(8);
    EXPECT_TRUE(adventure().Interactable());
    // Field comes last so that the button must light up again after two places that put it out.
    for (DungeonName place : {DungeonName::Dungeon_Ancient, DungeonName::Arena, DungeonName::Field}) {
        SCOPED_TRACE(ToString(place));
        wave().SetCurDungeon(place);
        EXPECT_EQ(adventure().Interactable(), place == DungeonName::Field);
    }
}

TEST_F(HudBits, AFirstSoulPieceAlsoOpensTheAdventureButton) {
    // The level is left untouched, so the goal alone has to open the button. The place is
    // announced after the goal is marked; the test makes no claim about the moment in between.
    tutorial().MarkTutCompletion(Tut_Goal::GetFirstSoulPiece);
    wave().SetCurDungeon(DungeonName::Field);
    EXPECT_TRUE(adventure().Interactable());
}

TEST_F(HudBits, LevelTwentyFiveRequestsTheStoryHintOnce) {
    // The prologue may already be in this count, so the checks use the difference.
    const int before = episode().EpisodesRequested();
    GrowBodyLevelUp(24);
    EXPECT_EQ(episode().EpisodesRequested(), before);
    EXPECT_FALSE(tutorial().IsTutCompleted(Tut_Goal::GetAncientDungeonInfo));
    // 24 is the last level that does nothing. 25 requests one Story episode and completes the goal
    // with it, and neither 26 nor the jump to 40 asks again.
    GrowBodyLevelUp(25);
    EXPECT_EQ(episode().EpisodesRequested(), before + 1);
    EXPECT_EQ(episode().CurEpiType(), EpisodeType::Story);
    EXPECT_TRUE(tutorial().IsTutCompleted(Tut_Goal::GetAncientDungeonInfo));
    GrowBodyLevelUp(26);
    GrowBodyLevelUp(40);
    EXPECT_EQ(episode().EpisodesRequested(), before + 1);
}

TEST_F(HudBits, VersionInTheCornerAndNoDeveloperObjects) {
    // The number is the version the fixture put into its build switches, behind a fixed "Ver."
    // prefix.
    EXPECT_EQ(Find("TxtVersion")->GetComponent<UIText>()->text, "Ver.1.4.2");
    EXPECT_FALSE(Find("DevSettingMenu")->ActiveSelf());
    EXPECT_FALSE(FMenu_Upgrade::Instance()->Row(SkillName::GrowBody)->SuperUpgradeButton()->gameObject().ActiveSelf());
}

// The same session with developer mode switched on before it is built.
class DevHudBits : public HudBits {
protected:
    DevHudBits() : HudBits(Dev()) {}
    // Static because it runs to make the base constructor's argument, before this object's base
    // exists.
    static BuildSwitches Dev() {
        BuildSwitches s = Normal();
        s.isDevMode = true;
        return s;
    }
};

TEST_F(DevHudBits, DeveloperBuildShowsItsObjectsAndTheMoneyButtonPays) {
    auto* panel = FMenu_Upgrade::Instance();
    EXPECT_TRUE(Find("DevSettingMenu")->ActiveSelf());
    EXPECT_TRUE(panel->Row(SkillName::GrowBody)->SuperUpgradeButton()->gameObject().ActiveSelf());
    EXPECT_TRUE(panel->Row(SkillName::AttackSpd)->SuperUpgradeButton()->gameObject().ActiveSelf());
    EXPECT_TRUE(panel->Row(SkillName::GrowBody)->DowngradeButton()->gameObject().ActiveSelf());
    // The developer object leads to the developer menu, whose money button pays.
    Tap(*Find("DevSettingMenu")->GetComponent<UIButton>());
    // An assertion that stops the test, since the money button can only be touched while this menu
    // is up.
    ASSERT_TRUE(Find("FMenu_Dev")->ActiveSelf());
    Tap(*Find("BtnMoney")->GetComponent<UIButton>());
    // The purse was empty, so the totals equal the payment. The coin amount, 10 to the power 15,
    // does not fit in 32 bits.
    EXPECT_EQ(UserProperty::Instance()->NumCoin(), 1'000'000'000'000'000);
    EXPECT_EQ(UserProperty::Instance()->NumBattleCoin(), 1'000'000);
}

// The screen's shape reaches the UI manager as the camera's aspect.
TEST(Mng_UITest, NarrowScreensSeeMoreHeightAndWideOnesKeepTheFraming) {
    struct Case {
        float w, h;
        // The multiplier expected on the camera's orthographic size; 1 leaves the framing as it
        // was.
        float factor;
        bool matchWidth;
    };
    // The factor is 16:9 divided by the screen's own shape. For 16:10 that is 1.7778 / 1.6 =
    // 1.1111, so a size of 5 becomes about 5.56. The shape 1.76 is slightly narrower than 16:9 and
    // still gets exactly 1, so there is some tolerance, and wider screens are not scaled down.
    const Case cases[] = {
        {4, 3, 4.0f / 3.0f, true},
        {16, 10, 16.0f / 9.0f / 1.6f, true},
        {16, 9, 1, false},
        {1.76f, 1, 1, false},
        {21, 9, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + ":" + std::to_string(c.h));
        EXPECT_NEAR(Mng_UI::CameraSizeFactor(c.w, c.h), c.factor, 1e-5f);
        Game game;
        auto& cam = game.CreateObject("Main Camera").AddComponent<Camera>();
        cam.orthographicSize = 5;
        cam.aspect = c.w / c.h;
        // Has to come after the camera's size and aspect are set: the size is scaled while the
        // component is being added, and no frame is stepped before the check.
        auto& ui = game.CreateObject("Mng_UI").AddComponent<Mng_UI>();
        EXPECT_NEAR(cam.orthographicSize, 5 * c.factor, 1e-4f);
        EXPECT_EQ(ui.UIScalerMatchesWidth(), c.matchWidth);
    }
}

TEST(Mng_UITest, AFlaggedPlayerSeesADotAfterTheVersion) {
    Game game;
    auto& managers = game.CreateObject("GameManagers");
    managers.AddComponent<DBLocator>();
    BuildSwitches s;
    s.version = "2.0.7";
    auto& mg = managers.AddComponent<Mng_Game>(s);
    auto& canvas = game.CreateObject("Canvas");
    canvas.AddComponent<UICanvas>();
    auto& plain = game.CreateObject("Plain", &canvas).AddComponent<UIText>();
    Mng_UI::Refs refs;
    refs.txtVersion = &plain;
    game.CreateObject("UI1").AddComponent<Mng_UI>(refs);
    EXPECT_EQ(plain.text, "Ver.2.0.7");
    // Raised after the first manager has written its text. A second manager with a text of its own
    // then starts with the flag already set and ends the version with one more dot.
    mg.Guard().isSheHackedBefore = true;
    auto& flagged = game.CreateObject("Flagged", &canvas).AddComponent<UIText>();
    refs.txtVersion = &flagged;
    game.CreateObject("UI2").AddComponent<Mng_UI>(refs);
    EXPECT_EQ(flagged.text, "Ver.2.0.7.");
}

}  // namespace
}  // namespace ew
