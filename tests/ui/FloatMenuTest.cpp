/*
 * Checks the floating menus from the bar buttons down to what their own buttons do. One controller
 * holds the open menu and the one before it: asking for the open menu closes it, asking for
 * another switches, and closing forgets both. The fixture presses real buttons in a hud session
 * and reads the outcome from the menus, the popups and the null audio and browser. Later tests
 * cover the settings, the developer menu under its own build switches, and the checks on web
 * addresses and the links file.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combat/Mng_PlayerSkill.h"
#include "core/EscapeKeyHandler.h"
#include "core/SaveService.h"
#include "data/ExternalLinks.h"
#include "economy/UserProperty.h"
#include "online/CouponPopup.h"
#include "online/DCPopup.h"
#include "online/RemoteSetting.h"
#include "platform/Audio.h"
#include "platform/Browser.h"
#include "ui/AudioPlayer.h"
#include "ui/Btn_Galaxy.h"
#include "ui/Controller_FloatMenu.h"
#include "ui/FMenu_Credit.h"
#include "ui/FMenu_Dev.h"
#include "ui/FMenu_Pvp.h"
#include "ui/FMenu_Setting.h"
#include "ui/FMenu_Upgrade.h"
#include "ui/HUD_FloatMenuButton.h"
#include "ui/HUD_Menu.h"
#include "ui/HudSession.h"
#include "ui/NoCallbackPopup.h"
#include "ui/RewardPopup.h"
#include "ui/RewardPopupSelector.h"
#include "ui/TextOnlyPopupBoard.h"
#include "ui/TextOnlyPopupSelector.h"
#include "waves/FieldWave.h"

namespace ew {
namespace {

// A menu of a kind whose real one comes with later work.
class TestMenu : public A_FloatMenu {
public:
    // The type is set at construction, because it is what the controller finds a menu by.
    explicit TestMenu(FloatMenuType type) { theBtmMenuType = type; }
    void RefreshAllMenus() override { ++refreshes; }
    // Counts refreshes, which lets a test tell a new opening from a menu that merely stayed open.
    int refreshes = 0;
};

class FloatMenus : public HudSession {
protected:
    // The switches are passed on to the session, so a derived fixture can run the same helpers in
    // another kind of build.
    explicit FloatMenus(BuildSwitches s = Normal()) : HudSession(s) {}
    Controller_FloatMenu& menus() { return *Controller_FloatMenu::Instance(); }
    // A menu added to the scene the way a later one plugs in: built, and started by a frame.
    TestMenu& AddMenu(FloatMenuType type) {
        // The frame after the creation starts the component; until then a test should not count on
        // the controller finding the menu.
        auto& menu = game().CreateObject("TestMenu").AddComponent<TestMenu>(type);
        session->StepFrame();
        return menu;
    }
    A_FloatMenu& Menu(FloatMenuType type) { return *menus().FindMenu(type); }
    UIButton& Bar(const char* name) { return *Find(name)->GetComponent<UIButton>(); }
    // A button of one menu: several menus have one of the same name.
    static GameObject* Below(GameObject& root, std::string_view name) {
        // Searches depth first and tests a child before its descendants, so the first match in
        // scene order wins. The root's own name is not looked at, and null means no match.
        for (GameObject* c : root.Children()) {
            if (c->Name() == name) return c;
            if (GameObject* d = Below(*c, name)) return d;
        }
        return nullptr;
    }
    // Both names must exist, as neither search result is checked before use.
    UIButton& ButtonIn(const char* menu, const char* name) {
        return *Below(*Find(menu), name)->GetComponent<UIButton>();
    }
    UIButton& UpgradeButton() { return *HUD_Menu::Instance()->MenuButton()->Button(); }
    void PressBack() {
        // The key is only queued here; the frame that follows is what handles it.
        game().input().QueueBackKeyReleased();
        session->StepFrame();
    }
    TextOnlyPopupBoard* Question() { return TextOnlyPopupSelector::Instance()->TopmostUpBoard(); }
    // With no question on screen the board is null, so that is tested before its text is read.
    bool AskedToQuit() { return Question() && Question()->Text()->text == EscapeKeyHandler::kQuitQuestion; }
    // The downcasts hold because the session runs on the null audio and the null browser, whose
    // logs the tests read.
    NullAudio& Audio() { return static_cast<NullAudio&>(game().audio()); }
    NullBrowser& Browser() { return static_cast<NullBrowser&>(game().browser()); }
};

TEST_F(FloatMenus, TheSameButtonClosesItsMenuAndAnotherSwitchesRememberingTheFirst) {
    auto& upgrade = Menu(FloatMenuType::Upgrade);
    auto& setting = Menu(FloatMenuType::Setting);
    EXPECT_FALSE(upgrade.IsMenuShown());
    EXPECT_FALSE(setting.IsMenuShown());

    Tap(UpgradeButton());
    EXPECT_TRUE(upgrade.IsMenuShown());
    EXPECT_EQ(menus().CurMenuType(), FloatMenuType::Upgrade);
    Tap(UpgradeButton());
    EXPECT_FALSE(upgrade.IsMenuShown());
    EXPECT_EQ(menus().CurMenu(), nullptr);

    // Opened once more, because the two taps before left no menu open and the switch below needs
    // one to leave behind.
    Tap(UpgradeButton());
    Tap(Bar("BtnSetting"));
    EXPECT_FALSE(upgrade.IsMenuShown());
    EXPECT_TRUE(setting.IsMenuShown());
    // The switch keeps the menu it came from, whereas the plain close above left nothing to return
    // to.
    EXPECT_EQ(menus().MenuPreviousContinued(), &upgrade);
    // The settings' own way to the credits is a switch too.
    Tap(ButtonIn("FMenu_Setting", "BtnCredit"));
    EXPECT_TRUE(Menu(FloatMenuType::Credit).IsMenuShown());
    EXPECT_FALSE(setting.IsMenuShown());
    // One step is remembered, not a trail: the settings have taken the place of the upgrade menu.
    EXPECT_EQ(menus().MenuPreviousContinued(), &setting);

    // Closing forgets both.
    Tap(ButtonIn("FMenu_Credit", "BtnClose"));
    EXPECT_EQ(menus().CurMenu(), nullptr);
    EXPECT_EQ(menus().MenuPreviousContinued(), nullptr);
}

TEST_F(FloatMenus, EveryOpeningRefreshesAndAMissingMenuChangesNothing) {
    auto& item = AddMenu(FloatMenuType::Store_Recommend);
    // Three requests for the same type open, close and open the menu. Refreshes come with the two
    // openings, so the count is 2 and the menu ends up shown.
    menus().ChangeCurMenuType(FloatMenuType::Store_Recommend);
    menus().ChangeCurMenuType(FloatMenuType::Store_Recommend);
    menus().ChangeCurMenuType(FloatMenuType::Store_Recommend);
    EXPECT_EQ(item.refreshes, 2);
    EXPECT_TRUE(item.IsMenuShown());

    // Nothing of that kind in the scene: the open menu stays as it is.
    menus().ChangeCurMenuType(FloatMenuType::Nothing);
    EXPECT_EQ(menus().CurMenu(), &item);
    EXPECT_TRUE(item.IsMenuShown());
    // The failed request must not count as a switch either, so no previous menu is noted.
    EXPECT_EQ(menus().MenuPreviousContinued(), nullptr);
}

TEST_F(FloatMenus, OnlyACataloguePageBeforeCountsAsComingFromTheCatalogue) {
    struct Case {
        FloatMenuType previous;
        bool catalogue;
    };
    const Case cases[] = {
        {FloatMenuType::Store_Jewel, false},     {FloatMenuType::Catalogue_Normal, true},
        {FloatMenuType::Catalogue_Pet, true},    {FloatMenuType::Setting, false},
    };
    // The catalogue's own pages are in the scene; the others stand in.
    for (const auto& c : cases)
        if (!menus().FindMenu(c.previous)) AddMenu(c.previous);
    A_FloatMenu* legend = menus().FindMenu(FloatMenuType::Catalogue_Legend);
    ASSERT_NE(legend, nullptr);
    // No switch has happened yet, so a missing previous menu has to count as not being the
    // catalogue.
    EXPECT_FALSE(menus().isPreviousMenuCatalogueType());
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.previous));
        // Each round starts with no menu open, so the first change is an opening and the second
        // the switch under test. Otherwise the legend page of the last round would be the one left
        // behind.
        menus().DismissCurMenu();
        menus().ChangeCurMenuType(c.previous);
        menus().ChangeCurMenuType(FloatMenuType::Catalogue_Legend);
        EXPECT_EQ(menus().CurMenu(), legend);
        EXPECT_EQ(menus().isPreviousMenuCatalogueType(), c.catalogue);
    }
}

TEST_F(FloatMenus, BetweenArenaBattlesTheArenaMenuComesStraightBack) {
    A_FloatMenu& arena = *FMenu_Pvp::Instance();
    // Being in the arena with no boss met yet is the state between two battles, in which closing
    // another menu brings the arena menu up.
    wave().SetCurDungeon(DungeonName::Arena);
    wave().SetCurBossTrial(BossTrial::NotMetYet);
    menus().ChangeCurMenuType(FloatMenuType::Setting);
    // The settings are dismissed, not the arena menu, which has not been open so far; its showing
    // comes from the controller.
    menus().DismissCurMenu();
    EXPECT_TRUE(arena.IsMenuShown());
    EXPECT_EQ(menus().CurMenu(), &arena);

    // Its own back key step is no step back: the question comes, or the player could never leave.
    PressBack();
    EXPECT_TRUE(arena.IsMenuShown());
    EXPECT_TRUE(AskedToQuit());

    // During a battle closing is closing.
    Question()->OnPressed_btnNo();
    // The dungeon is still the arena. Only the trial's state changes, and that alone stops the
    // menu from returning.
    wave().SetCurBossTrial(BossTrial::InCombat_Special);
    menus().DismissCurMenu();
    EXPECT_FALSE(arena.IsMenuShown());
}

TEST_F(FloatMenus, TheBackKeyClosesThePopupThenTheMenuThenAsksToQuit) {
    Tap(UpgradeButton());
    RewardBox box;
    // A reward to put on the board; its amount plays no part in this test.
    box.numJewel = 2;
    RewardPopup& board = RewardPopupSelector::Instance()->ActivateOneBtnBoard("보상", box);

    // Each press may undo one layer. The checks after it also make sure that the next layer is
    // untouched: the menu survives the first press, and no question comes before the third.
    PressBack();
    EXPECT_FALSE(board.IsThisBoardActivated());
    EXPECT_TRUE(FMenu_Upgrade::Instance()->IsMenuShown());
    EXPECT_FALSE(AskedToQuit());
    PressBack();
    EXPECT_FALSE(FMenu_Upgrade::Instance()->IsMenuShown());
    EXPECT_FALSE(AskedToQuit());
    PressBack();
    EXPECT_TRUE(AskedToQuit());
}

TEST_F(FloatMenus, AnEpisodeClosesTheOpenMenu) {
    Tap(Bar("BtnSetting"));
    // No menu call is made here: the change of game mode by itself has to close the settings.
    episode().SetCurGameMode(GameMode_Dragon::EpisodeMode);
    EXPECT_FALSE(Menu(FloatMenuType::Setting).IsMenuShown());
    EXPECT_EQ(menus().CurMenu(), nullptr);
}

// Every menu on the bar is in the game now; a menu that is not keeps its
// button dark (the recommended store's case above).
TEST_F(FloatMenus, BarButtonsOfMenusInTheGameLight) {
    EXPECT_TRUE(Bar("BtnSetting").interactable);
    EXPECT_TRUE(Bar("BtnRank").interactable) << "the rank menu is in the game";
    EXPECT_TRUE(Bar("BtnFreeJewel").interactable) << "the free-jewel menu is in the game";
    EXPECT_TRUE(Bar("BtnItem").interactable) << "the item menu is in the game";
    EXPECT_TRUE(Bar("BtnJewelStore").interactable) << "the jewel store is in the game";
    EXPECT_TRUE(Bar("BtnCatalogue").interactable) << "so is the catalogue";
    EXPECT_TRUE(Bar("BtnAchievement").interactable) << "and the achievement menu";
    EXPECT_TRUE(UpgradeButton().interactable);

    // The adventure button lights with the player's progress and opens its menu.
    tutorial().MarkTutCompletion(Tut_Goal::GetFirstSoulPiece);
    // The field and the soul piece lesson are set up before the button is read, as it depends on
    // where the player is and how far they have come.
    wave().SetCurDungeon(DungeonName::Field);
    ASSERT_TRUE(Bar("BtnAdventure").interactable);
    Tap(Bar("BtnAdventure"));
    EXPECT_EQ(menus().CurMenuType(), FloatMenuType::Dungeon);
    // An open popup here would mean that the tap was answered with a refusal.
    EXPECT_FALSE(UILocator::S_noCallbackPopup()->IsThisBoardActivated());
}

// A menu built by other work plugs in by its type alone: the bar button of its
// type lights, a button whose menu is missing stays dark.
TEST(FloatMenuBar, AButtonLightsWhenItsMenuIsInTheScene) {
    // Swallows log lines during the test. The sink outlives the test, so it is put back at the
    // end.
    SetLogSink([](LogLevel, std::string_view, std::string_view) {});
    // A bare game without the hud session, so the scene holds nothing but the menu and the buttons
    // added here.
    Game game;
    game.CreateObject("Controller_FloatMenu").AddComponent<Controller_FloatMenu>();
    auto& item = game.CreateObject("FMenu_Item").AddComponent<TestMenu>(FloatMenuType::Item);
    // Builds a bar button the way the bar does, with the touchable part and the part that ties it
    // to a menu type on one object. The reference stays usable because the game keeps the object.
    auto button = [&](const char* name, FloatMenuType type) -> Btn_Galaxy& {
        auto& obj = game.CreateObject(name);
        auto& b = obj.AddComponent<Btn_Galaxy>();
        obj.AddComponent<HUD_FloatMenuButton>(type, true);
        return b;
    };
    Btn_Galaxy& itemBtn = button("BtnItem", FloatMenuType::Item);
    Btn_Galaxy& rankBtn = button("BtnRank", FloatMenuType::Rank);
    // The buttons are created after the menu and read after this step, in which they get to look
    // for their menus.
    game.Step();
    EXPECT_TRUE(itemBtn.Interactable());
    EXPECT_FALSE(rankBtn.Interactable());
    itemBtn.Touch();
    EXPECT_TRUE(item.IsMenuShown());
    // A second touch goes through the same toggle as the real bar and closes the menu.
    itemBtn.Touch();
    EXPECT_FALSE(item.IsMenuShown());
    ResetLogSink();
}

// ---- settings ----

TEST_F(FloatMenus, MusicSwitchStopsAndRestartsTheTrackAndShowsItsPicture) {
    auto& setting = *FMenu_Setting::Instance();
    BGMPlayer& bgm = *AudioPlayer::S_BGMPlayer();
    bgm.PlayMainBGM();
    // Counts starts on the music source alone, so effects and stops in the log do not disturb the
    // figure. The comparison yields a bool, which adds 1 for each match.
    auto plays = [&] {
        int n = 0;
        for (const auto& c : Audio().Calls()) n += c.what == "play" && c.source == BGMPlayer::kMusicSource;
        return n;
    };
    // Taken with the main track already playing, so the checks below count from that state.
    const int before = plays();
    auto* icon = setting.Btn_BGM()->gameObject().FindChild("Icon")->GetComponent<UIImage>();
    setting.OnPressed_BtnBGM();
    EXPECT_TRUE(bgm.IsBgmMute());
    EXPECT_EQ(Audio().Calls().back().what, "stop");
    EXPECT_EQ(icon->sprite, "icon_musicMuted");
    // Muted music stays silent through a change of track.
    bgm.PlayBossBGM();
    // The boss track is noted but not started, so the count has not moved since before the mute.
    EXPECT_EQ(plays(), before);
    setting.OnPressed_BtnBGM();
    EXPECT_FALSE(bgm.IsBgmMute());
    EXPECT_EQ(plays(), before + 1);
    // The unmute starts the track chosen during the silence, not the one that was cut off.
    EXPECT_EQ(Audio().Calls().back().clip, bgm._bgmBoss);
    EXPECT_EQ(icon->sprite, "icon_music");
}

TEST_F(FloatMenus, SoundSwitchSilencesTheEffectsButNotTheMusic) {
    auto& setting = *FMenu_Setting::Instance();
    auto* icon = setting.Btn_Sound()->gameObject().FindChild("Icon")->GetComponent<UIImage>();
    setting.OnPressed_BtnSound();
    EXPECT_TRUE(Audio().EffectsMuted());
    EXPECT_EQ(icon->sprite, "icon_soundMuted");
    const std::size_t calls = Audio().Calls().size();
    // Goes straight to the audio output, past the AudioPlayer, to show that the setting mutes the
    // output itself. A muted one-shot is dropped and leaves no log entry.
    game().audio().PlayOneShot("hit");
    EXPECT_EQ(Audio().Calls().size(), calls);
    AudioPlayer::S_BGMPlayer()->PlayMainBGM();
    EXPECT_TRUE(Audio().IsPlaying(BGMPlayer::kMusicSource));
    // Playing and audible are separate checks, since a muted source can play on unheard.
    EXPECT_TRUE(Audio().Audible(BGMPlayer::kMusicSource));
    setting.OnPressed_BtnSound();
    EXPECT_FALSE(Audio().EffectsMuted());
    EXPECT_EQ(icon->sprite, "icon_sound");
}

TEST_F(FloatMenus, PageButtonsOpenTheConfiguredAddresses) {
    auto& setting = *FMenu_Setting::Instance();
    // The expected addresses come from the same links the menu holds, so the test does not depend
    // on the shipped values.
    const ExternalLinks& links = setting.Links();
    setting.OnPressed_BtnHomepageVisit();
    setting.OnClick_PrivacyPolicy();
    setting.OnClick_Terms();
    setting.OnPressed_BtnReview();
    auto& credit = static_cast<FMenu_Credit&>(Menu(FloatMenuType::Credit));
    credit.OnPressed_BtnProjectMarrow();
    // A desktop is no phone: the other store's page.
    EXPECT_EQ(Browser().Opened(), (std::vector<std::string>{links.homepage, links.privacyPolicy, links.terms,
                                                            links.review, links.siblingGameIOS}));
}

TEST_F(FloatMenus, CouponRefetchesAFailedSettingFirstAndPhoneOnlyButtonsStayHidden) {
    auto& setting = *FMenu_Setting::Instance();
    auto& remote = *RemoteSetting::Instance();
    // The start's fetch has ended by now (offline, in failure).
    ASSERT_FALSE(remote.IsWaitingForSetting());
    // The start has already made requests, so the test counts from here.
    const int fetches = remote.FetchesRequested();
    // The result is set by hand, since offline the fetch cannot succeed: OK must open the popup
    // without a new request, and Fail must ask for one more first.
    remote.SetM_LoadResult(RemoteSetting::LoadResult::OK);
    setting.OnPressed_BtnCoupon();
    EXPECT_EQ(remote.FetchesRequested(), fetches);
    EXPECT_EQ(CouponPopup::Instance()->TimesOpened(), 1);
    remote.SetM_LoadResult(RemoteSetting::LoadResult::Fail);
    setting.OnPressed_BtnCoupon();
    EXPECT_EQ(remote.FetchesRequested(), fetches + 1);
    // Read without a frame in between, so the popup opens without waiting for the new fetch to
    // end.
    EXPECT_EQ(CouponPopup::Instance()->TimesOpened(), 2);

    setting.OnClick_DeviceChange();
    EXPECT_EQ(DCPopup::Instance()->TimesOpened(), 1);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(setting.BtnsOnlyAndroid().empty());
    for (GameObject* go : setting.BtnsOnlyAndroid()) EXPECT_FALSE(go->ActiveSelf());
}

TEST_F(FloatMenus, QuitButtonAsksStraightAwayEvenWithTheMenuOpen) {
    Tap(Bar("BtnSetting"));
    // Unlike the back key, this button does not close the open menu first: the question comes at
    // once and the settings stay behind it.
    Tap(*Find("BtnQuit")->GetComponent<UIButton>());
    EXPECT_TRUE(AskedToQuit());
    EXPECT_TRUE(Menu(FloatMenuType::Setting).IsMenuShown());
}

TEST_F(FloatMenus, CreditsShowTheVersionWithADotForAFlaggedPlayer) {
    auto& credit = static_cast<FMenu_Credit&>(Menu(FloatMenuType::Credit));
    for (const bool flagged : {false, true}) {
        // Set before the opening, because the text is put together when the menu opens. The
        // unflagged round comes first, and the second shows that the text is built anew.
        Mng_Game::Instance()->Guard().isSheHackedBefore = flagged;
        menus().ChangeCurMenuType(FloatMenuType::Credit);
        // The two texts differ by the closing dot alone.
        EXPECT_EQ(credit.Txt_VersionNo()->text, flagged ? "Ver No. : 1.4.2." : "Ver No. : 1.4.2");
        menus().DismissCurMenu();
    }
}

// ---- developer menu ----

class DevFloatMenus : public FloatMenus {
protected:
    // Dev is static because it runs to supply the base class's argument, before this object's own
    // part exists.
    DevFloatMenus() : FloatMenus(Dev()) {}
    static BuildSwitches Dev() {
        BuildSwitches s = Normal();
        // Everything else stays as in the normal build, so differences in these tests come from
        // this one switch.
        s.isDevMode = true;
        return s;
    }
    FMenu_Dev& dev() { return static_cast<FMenu_Dev&>(Menu(FloatMenuType::Dev)); }
};

TEST(FMenu_DevTest, OnlyAWholePositiveNumberIsAWaveToJumpTo) {
    struct Case {
        const char* text;
        std::optional<int> wave;
    };
    // Blanks around the number and a single plus sign are accepted, but the rest must be digits to
    // the end. 2147483647 is the largest 32-bit int and passes, while 99999999999 does not fit and
    // gives nullopt instead of a wrapped value. Zero is refused, as waves count from 1.
    const Case cases[] = {
        {"42", 42}, {"  7 ", 7}, {"+3", 3}, {"1", 1}, {"2147483647", 2147483647},
        {"", std::nullopt}, {"0", std::nullopt}, {"-5", std::nullopt}, {"12abc", std::nullopt},
        {"abc", std::nullopt}, {"4 2", std::nullopt}, {"3.5", std::nullopt}, {"99999999999", std::nullopt},
        {"++4", std::nullopt}, {"웨이브", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FMenu_Dev::ParseWaveToJump(c.text), c.wave);
    }
}

TEST_F(DevFloatMenus, TheJumpFieldCallsThatWavesBossAndGarbageChangesNothing) {
    Tap(Bar("DevSettingMenu"));
    ASSERT_TRUE(dev().IsMenuShown());
    UIInputField& field = *dev().JumpField();
    // Starts with digits, so a parser that stops at the first letter would jump to wave 12.
    field.SetText("12abc");
    field.Submit();
    // The field is still at its first wave and no boss has been called, so the refused text
    // changed nothing but the popup.
    EXPECT_EQ(FieldWave::Instance()->CurWaveCount(), 1);
    EXPECT_EQ(wave().CurBossTrial(), BossTrial::NotMetYet);
    EXPECT_TRUE(UILocator::S_noCallbackPopup()->IsThisBoardActivated());
    EXPECT_EQ(UILocator::S_noCallbackPopup()->Text()->text, FMenu_Dev::kBadWaveText);

    // Submitted through the button this time, so both ways of sending the field are covered; the
    // blanks are trimmed as the parser allows.
    field.SetText(" 37 ");
    Tap(*Find("BtnJump")->GetComponent<UIButton>());
    EXPECT_EQ(FieldWave::Instance()->CurWaveCount(), 37);
    // The jump also calls the boss: the trial has left NotMetYet.
    EXPECT_EQ(wave().CurBossTrial(), BossTrial::Inc_Normal);
}

TEST_F(DevFloatMenus, SavesAndTestRewardBoards) {
    // A player the saver lets save: past level two.
    ReachLevelTwo();
    Mng_PlayerSkill::Instance()->Controller().UpdateSkillLvl_N_Sync(SkillName::GrowBody, 3);
    // Removes a backup the session may already have written, so that finding the key afterwards
    // proves this save.
    game().prefs().DeleteKey(SaveService::kBackupSaveKey);
    dev().OnClick_LocalBackupSave();
    EXPECT_TRUE(game().prefs().HasKey(SaveService::kBackupSaveKey));

    dev().OnClick_TestRewardPopup();
    // The selector keeps closed boards in its list too, so those that are open are gathered first.
    std::vector<RewardPopup*> open;
    for (auto* b : RewardPopupSelector::Instance()->GeneralBoards())
        if (b->IsThisBoardActivated()) open.push_back(b);
    ASSERT_EQ(open.size(), 2u);
    for (auto* b : open) {
        EXPECT_EQ(b->HeadText()->text, FMenu_Dev::kTestRewardTitle);
        // The amount varies, so the test checks its range, 1 to 49, and not a value.
        EXPECT_GE(b->HeldReward().numJewel, 1);
        EXPECT_LE(b->HeldReward().numJewel, 49);
        EXPECT_EQ(b->HeldReward().numCoin, 0);
    }
}

// ---- configuration ----

TEST(BrowserTest, OnlyHttpAddressesWithAHostAreOpened) {
    struct Case {
        const char* address;
        bool opened;
    };
    // The scheme is matched without regard to case, and a host must follow the slashes. Blanks,
    // quotes and line breaks refuse the whole address, wherever they stand; nothing is trimmed or
    // repaired.
    const Case cases[] = {
        {"https://emberwing.example.com/privacy", true},
        {"HTTP://emberwing.example.com", true},
        {"https://emberwing.example.com/a?b=1#c", true},
        {"http://", false},
        {"https:///path", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"emberwing.example.com", false},
        {"https://a.example.com/x y", false},
        {" https://a.example.com", false},
        {"https://a.example.com/\"; rm -rf ~", false},
        {"https://a.example.com/\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        // A new browser for each case keeps its list of opened addresses from carrying over.
        NullBrowser b;
        EXPECT_EQ(b.OpenURL(c.address), c.opened);
        // A refused address must leave no trace in the list either, not just return false.
        EXPECT_EQ(b.Opened().size(), c.opened ? 1u : 0u);
    }
}

TEST(ExternalLinksTest, TheShippedPagesReadAndABadOneIsRefusedByName) {
    std::string error;
    const ExternalLinks shipped = ExternalLinks::Shipped(&error);
    // An empty error is how a successful read is told from a refused one, as the links are
    // returned in both cases.
    EXPECT_EQ(error, "");
    for (const std::string* a : {&shipped.homepage, &shipped.privacyPolicy, &shipped.terms, &shipped.review,
                                 &shipped.siblingGameAndroid, &shipped.siblingGameIOS})
        EXPECT_TRUE(IsWebAddress(*a)) << *a;

    // Well-formed, with all six fields present and five of them good, so the refusal can only come
    // from the one file address.
    const ExternalLinks bad = ExternalLinks::FromText(
        R"({"homepage": "https://a.example.com", "privacyPolicy": "file:///etc/passwd", "terms": "https://a.example.com",
            "review": "https://a.example.com", "siblingGameAndroid": "https://a.example.com",
            "siblingGameIOS": "https://a.example.com"})",
        &error);
    // The message has to name both the file and the field, so that whoever edits the links can
    // find the entry.
    EXPECT_NE(error.find("assets/ui/links.json"), std::string::npos) << error;
    EXPECT_NE(error.find("privacyPolicy"), std::string::npos) << error;
    // Nothing of a refused file is used.
    EXPECT_EQ(bad.homepage, "");
    // Not readable as JSON at all, so the message speaks of syntax and not of a field. The same
    // string is reused and has to be overwritten.
    ExternalLinks::FromText("not json", &error);
    EXPECT_NE(error.find("syntax"), std::string::npos) << error;
}

}  // namespace
}  // namespace ew
