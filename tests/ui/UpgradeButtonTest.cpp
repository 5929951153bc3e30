/*
 * Checks that the skill upgrade panel shows, sells and announces skill levels as the skill
 * controller and the wallet hold them. A fixture builds the persistent managers and subscribes two
 * recording observers to the notification bus; a test then opens the panel, sets levels or coins,
 * presses a row's button and compares captions, balances and recorded events. The managers must
 * exist before the panel, and the panel before a row is used. Events pile up in the recorders, so
 * tests clear them after their setup and before the action they measure. Later tests drive the
 * same purchases through developer buttons, auto-hunt and the automatic player.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "combat/Mng_PlayerSkill.h"
#include "combat/Pet.h"
#include "combat/Player.h"
#include "combat/SkillController.h"
#include "core/IObserver.h"
#include "core/Mng_Game.h"
#include "core/ObserverLocator.h"
#include "data/DBLocator.h"
#include "economy/Mng_Item.h"
#include "economy/UserProperty.h"
#include "game/AutoPlayer.h"
#include "platform/Game.h"
#include "platform/UI.h"
#include "story/Mng_Tutorial.h"
#include "ui/Btn_EachSkill.h"
#include "ui/Btn_Galaxy.h"
#include "ui/HUD_Menu.h"
#include "ui/StatBoard.h"
#include "ui/FMenu_Upgrade.h"

namespace ew {
namespace {

// Counts notifications per state. Reading a count with `seen[...]` inserts a zero entry for a
// state that never came, so a check that `seen` is empty has to come before such reads.
struct GeneralEvents : IObserver<> {
    std::map<ObservableState, int> seen;
    void OnNotify(ObservableState s) override { ++seen[s]; }
};

// Keeps the level and the state of every notification in arrival order, so a test can compare the
// whole sequence and catch extra, missing or swapped announcements.
struct LevelEvents : IObserver<int> {
    std::vector<std::pair<int, ObservableState>> seen;
    void OnNotify(int lvl, ObservableState s) override { seen.emplace_back(lvl, s); }
};

// The persistent managers and an open upgrade panel, as the playground has them.
class UpgradeMenuFixture : public ::testing::Test {
protected:
    // Both recorders subscribe here, before a test builds its panel. The general one hears just
    // the three states listed, and one level recorder is shared by all six level monitors, so its
    // list interleaves the skills in the order they were raised.
    UpgradeMenuFixture() {
        auto& persistent = game.CreateObject("GameManagers");
        persistent.AddComponent<DBLocator>();
        mng = &persistent.AddComponent<Mng_Game>(BuildSwitches{});
        persistent.AddComponent<Mng_PlayerSkill>();
        wallet = &persistent.AddComponent<UserProperty>();
        persistent.AddComponent<Mng_Item>();
        // Keeps the managers alive across a scene change; the automatic player test loads a scene
        // after this constructor and goes on using the same wallet and skill controller.
        game.DontDestroyOnLoad(persistent);
        auto& bus = ObserverLocator::Instance();
        bus.ObserverMonitorGeneral().RegisterAsObserver(
            &general, {ObservableState::PlayerStatChange, ObservableState::NumCoinChange, ObservableState::NumPvpCoinChange});
        for (auto* m : {&bus.GrowBodyLvlMonitor(), &bus.AttackSpdLvlMonitor(), &bus.BerserkerDurLvlMonitor(),
                        &bus.AdditionalHpLvlMonitor(), &bus.PenLvlMonitor(), &bus.ResiLvlMonitor()})
            m->RegisterAsObserver(&levels);
    }

    // `panel` is null until this runs. `Row`, `SetLevel`, `Lit` and `Press` all dereference it, so
    // call this first, or assign `panel` from a loaded scene as the automatic player test does.
    void BuildPanel() {
        panel = game.Instantiate(FMenu_Upgrade::MakePrefab()).GetComponent<FMenu_Upgrade>();
        panel->ActivateMenu(true);
    }
    SkillController& Skills() { return Mng_PlayerSkill::Instance()->Controller(); }
    Btn_EachSkill& Row(SkillName s) { return *panel->Row(s); }
    // Writes the level straight into the controller, free of charge, and then refreshes the row by
    // hand. The level write alone does not announce a stat change, so caption and button are
    // brought up to date explicitly.
    void SetLevel(SkillName s, int lvl) {
        Skills().UpdateSkillLvl_N_Sync(s, lvl);
        Row(s).RefreshMenuDesc();
        Row(s).RefreshBtnInteractivity();
    }
    bool Lit(SkillName s) { return Row(s).UpgradeButton()->Interactable(); }
    // Goes through the button's pointer handling, so a dark or hidden button swallows the press.
    // Calling the row's `OnPressed_` methods directly skips that gate and tests the row's own
    // check.
    void Press(SkillName s) { Row(s).UpgradeButton()->OnPointerDown(Btn_Galaxy::PointerButton::Primary); }

    Game game;
    Mng_Game* mng = nullptr;
    UserProperty* wallet = nullptr;
    FMenu_Upgrade* panel = nullptr;
    GeneralEvents general;
    LevelEvents levels;
};

struct CaptionCase {
    SkillName skill;
    int level;
    const char* levelText;
    // The whole text on the button: the value after the purchase, the gain in brackets and the
    // price with its currency, or the fixed maximum-level text when nothing is left to buy.
    const char* caption;
};

TEST_F(UpgradeMenuFixture, CaptionsFollowTheSkillTables) {
    BuildPanel();
    // The first number is the value at the next level, not the current one: attack starts at 1, so
    // level 1 shows 22 (+21), and the rage requirement starts at 800, so it shows 750 (-50). Rows
    // at a skill's last level expect the maximum text, and the row at level 19 of 20 pins the last
    // real purchase.
    const CaptionCase cases[] = {
        {SkillName::GrowBody, 1, "1 레벨", "레벨업\n공격력 22 (+21)\n비용 : 3 코인"},
        {SkillName::GrowBody, 5000, "5000 레벨", "만랩 달성!"},
        {SkillName::BerserkerPool, 1, "1 레벨", "레벨업\n필요 터치 수 750 (-50)\n비용 : 7만5000 코인"},
        {SkillName::BerserkerPool, 5, "5 레벨", "만랩 달성!"},
        {SkillName::BerserkerDur, 1, "1 레벨", "레벨업\n폭주 지속 시간 3.1초 (+0.1)\n비용 : 3500 코인"},
        {SkillName::BerserkerDur, 19, "19 레벨", "레벨업\n폭주 지속 시간 5초 (+0.2)\n비용 : 9억8100만.. 코인"},
        {SkillName::BerserkerDur, 20, "20 레벨", "만랩 달성!"},
        {SkillName::HitPoint, 1, "1 레벨", "레벨업\n추가체력 10만 (+10만)\n비용 : 5 배틀코인"},
        {SkillName::HitPoint, 100000, "100000 레벨", "만랩 달성!"},
        {SkillName::Penetration, 10, "10 레벨", "레벨업\n관통력 10 (+1)\n비용 : 10 배틀코인"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.skill) + " level " + std::to_string(c.level));
        SetLevel(c.skill, c.level);
        EXPECT_EQ(Row(c.skill).Txt_SkillLvl()->text, c.levelText);
        EXPECT_EQ(Row(c.skill).Txt_BtnDesc()->text, c.caption);
    }
    EXPECT_EQ(Row(SkillName::BerserkerPool).Txt_SkillName()->text, "폭주");
    EXPECT_EQ(Row(SkillName::BerserkerPool).Txt_SkillDesc()->text, "폭주에 필요한 분노 수치를 줄여 줍니다.\n(1분노 = 1터치)");
}

TEST_F(UpgradeMenuFixture, AMaxedSkillIsNeverLitWhateverTheCoins) {
    BuildPanel();
    // A full wallet rules out the price as the reason for a dark button; the lit `GrowBody` button
    // is the control that shows the coins do count.
    wallet->AddCoin(UserProperty::kMaxCoin);
    SetLevel(SkillName::BerserkerPool, 5);
    EXPECT_FALSE(Lit(SkillName::BerserkerPool));
    EXPECT_TRUE(Lit(SkillName::GrowBody));
    // Calls the handler past the dark button: the level limit must hold there too, and no coins
    // may be taken for a refused purchase.
    Row(SkillName::BerserkerPool).OnPressed_BtnUpgrade();
    EXPECT_EQ(Skills().GetCurSkillLvl(SkillName::BerserkerPool), 5);
    EXPECT_EQ(wallet->NumCoin(), UserProperty::kMaxCoin);
}

TEST_F(UpgradeMenuFixture, StatBoardAtLevelOneMatchesItsFormat) {
    BuildPanel();
    StatBoard* board = panel->Board();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->Txt_Head()->text, "1레벨(공격력)");
    // Each line shows the skill's own value followed by what skin and pet add. This test creates
    // neither a player nor a pet, so every addition is zero.
    EXPECT_EQ(board->Txt_Desc()->text,
              "공격력 : 1 +0\n공격속도 : 11회 +0회\n치명타확률 : 5% +0%\n치명타공격력 : 250% +0~0%\n"
              "폭주 필요 터치 : 800회 -0회\n폭주 시간 : 3.0초 +0.0초");
}

TEST_F(UpgradeMenuFixture, StatBoardAddsTheSkinBlockAndRedrawsOnlyAfterAStatChange) {
    game.CreateObject("Pet").AddComponent<Pet>();
    auto& player = game.CreateObject("Player").AddComponent<Player>();
    BuildPanel();
    StatMonitor& skin = player.m_socketStatMonitor;
    skin.attackPointMultiplier = 50;
    skin.attackSpd = 5;
    skin.criRateMultiplier = 50;  // half of 5 % is 2.5, shown rounded away from zero
    skin.criDmgMin = 20;
    skin.criDmgMax = 1200;
    skin.berserkerPool = -50;
    skin.durBerserker = 1550;
    // Set through the controller and not through `SetLevel`, so no row is refreshed and no stat
    // change is announced. The board must therefore go on showing its level 1 text at the next
    // refresh.
    Skills().UpdateSkillLvl_N_Sync(SkillName::GrowBody, 10);  // attack point 539
    StatBoard* board = panel->Board();
    const std::string before = board->Txt_Desc()->text;
    board->RefreshBorad();
    EXPECT_EQ(board->Txt_Desc()->text, before) << "nothing announced a change";
    // The getter already works from the new level and multiplier while the drawn text is still
    // old: 808.5 - 539 is 269.5, cut to 269.
    EXPECT_EQ(board->GetAdditionalAttackPoint(), 269);  // 1.5 x 539 - 539, truncated
    // This notification is what makes the next refresh redraw; without it the call below would
    // leave the old text, as the one above did.
    ObserverLocator::Instance().ObserverMonitorGeneral().NotifyObserver(ObservableState::PlayerStatChange);
    board->RefreshBorad();
    EXPECT_EQ(board->Txt_Head()->text, "10레벨(공격력)");
    // Rounding differs by line: the attack bonus is truncated, while 2.5 % becomes 3 % and 1550 ms
    // becomes 1.6 seconds. The critical damage range gets a thousands separator.
    EXPECT_EQ(board->Txt_Desc()->text,
              "공격력 : 539 +269\n공격속도 : 11회 +5회\n치명타확률 : 5% +3%\n치명타공격력 : 250% +20~1,200%\n"
              "폭주 필요 터치 : 800회 -50회\n폭주 시간 : 3.0초 +1.6초");
}

// The shipped skins' own sockets reach the board: the berserker dragon's and,
// after it alone is announced, the sleepy pet's.
TEST_F(UpgradeMenuFixture, StatBoardShowsTheSocketsOfTheCurrentSkinAndPet) {
    auto& pet = game.CreateObject("Pet").AddComponent<Pet>();
    auto& player = game.CreateObject("Player").AddComponent<Player>();
    BuildPanel();
    player.ChangePlyerSkin(CharSkinName::Dra_Job_Berserker);  // 100 touches fewer, 2 s longer
    StatBoard* board = panel->Board();
    board->RefreshBorad();
    EXPECT_EQ(board->Txt_Desc()->text,
              "공격력 : 1 +0\n공격속도 : 11회 +0회\n치명타확률 : 5% +0%\n치명타공격력 : 250% +0~0%\n"
              "폭주 필요 터치 : 800회 -100회\n폭주 시간 : 3.0초 +2.0초");
    // Only the pet changes here, yet the skin's share must stay: 2.0 + 1.5 gives 3.5 seconds, and
    // the 100 fewer touches remain.
    pet.ChangePet(CharSkinName::Pet_Sleep, true);  // 1.5 s longer
    board->RefreshBorad();
    EXPECT_EQ(board->Txt_Desc()->text,
              "공격력 : 1 +0\n공격속도 : 11회 +0회\n치명타확률 : 5% +0%\n치명타공격력 : 250% +0~0%\n"
              "폭주 필요 터치 : 800회 -100회\n폭주 시간 : 3.0초 +3.5초");
}

TEST_F(UpgradeMenuFixture, APressBuysTheLevelAtThePriceShownAndAnnouncesIt) {
    auto& tut = game.CreateObject("Tutorial").AddComponent<Mng_Tutorial>();
    BuildPanel();
    wallet->AddCoin(7);  // level 2 costs 3; level 3 would cost 5
    // Adding coins raises a coin notification of its own, so it is dropped here; the counts of one
    // below then belong to the purchase alone.
    general.seen.clear();
    ASSERT_TRUE(Lit(SkillName::GrowBody));
    Press(SkillName::GrowBody);
    EXPECT_EQ(Skills().GetCurSkillLvl(SkillName::GrowBody), 2);
    EXPECT_EQ(wallet->NumCoin(), 4);
    EXPECT_EQ(Skills().M_statMonitor().attackPoint, 22);
    EXPECT_EQ(general.seen[ObservableState::PlayerStatChange], 1);
    EXPECT_EQ(general.seen[ObservableState::NumCoinChange], 1);
    ASSERT_EQ(levels.seen.size(), 1u);
    EXPECT_EQ(levels.seen[0], std::make_pair(2, ObservableState::GrowBodyLevelUp));
    EXPECT_EQ(Row(SkillName::GrowBody).Txt_BtnDesc()->text, "레벨업\n공격력 49 (+27)\n비용 : 5 코인");
    EXPECT_EQ(panel->Board()->Txt_Head()->text, "2레벨(공격력)");
    EXPECT_TRUE(tut.IsTutCompleted(Tut_Goal::BeLevelTwo));

    // Each kind announces on its own monitor.
    levels.seen.clear();
    // The 4 coins left over make 3704. The two purchases take 3700 and leave 4, so the third
    // button is dark when it is pressed.
    wallet->AddCoin(200 + 3500);
    Press(SkillName::AttackSpd);
    Press(SkillName::BerserkerDur);
    Press(SkillName::Anger);  // too dear: costs 5000
    EXPECT_EQ(levels.seen, (std::vector<std::pair<int, ObservableState>>{{2, ObservableState::PlayerAtkSpdLvlUp},
                                                                          {2, ObservableState::BerserkerDurLevelUp}}));
    wallet->AddBattleCoin(5);
    Press(SkillName::HitPoint);
    EXPECT_EQ(wallet->NumBattleCoin(), 0);
    EXPECT_EQ(levels.seen.back(), std::make_pair(2, ObservableState::AdditionalHpLvlUp));
    // One level of hit points is worth 100000, the same amount the caption table expects as 10만.
    EXPECT_EQ(Skills().M_statMonitor().additionalHP, 100000);
}

TEST_F(UpgradeMenuFixture, ExactlyTheCostEmptiesTheWalletAndDarkensEveryButton) {
    BuildPanel();
    wallet->AddCoin(3);
    EXPECT_TRUE(Lit(SkillName::GrowBody));
    Press(SkillName::GrowBody);
    EXPECT_EQ(wallet->NumCoin(), 0);
    // Arena coins were never added, so the rows priced in them must be dark as well; the loop
    // covers both currencies.
    for (auto* row : panel->Rows()) EXPECT_FALSE(row->UpgradeButton()->Interactable()) << ToString(row->TheSkillName());
}

TEST_F(UpgradeMenuFixture, WithoutEnoughCoinsNothingChanges) {
    BuildPanel();
    wallet->AddCoin(2);
    general.seen.clear();
    EXPECT_FALSE(Lit(SkillName::GrowBody));
    Press(SkillName::GrowBody);  // a dark button does not fire
    EXPECT_EQ(Skills().GetCurSkillLvl(SkillName::GrowBody), 1);
    // The purchase is guarded twice, by the button and again by the handler. A caller that reaches
    // the handler directly must still leave level, wallet, caption and events untouched.
    Row(SkillName::GrowBody).OnPressed_BtnUpgrade();  // called past the button, it still refuses
    EXPECT_EQ(Skills().GetCurSkillLvl(SkillName::GrowBody), 1);
    EXPECT_EQ(wallet->NumCoin(), 2);
    EXPECT_EQ(Row(SkillName::GrowBody).Txt_BtnDesc()->text, "레벨업\n공격력 22 (+21)\n비용 : 3 코인");
    EXPECT_FALSE(Lit(SkillName::GrowBody));
    EXPECT_TRUE(general.seen.empty());
    EXPECT_TRUE(levels.seen.empty());
}

TEST_F(UpgradeMenuFixture, ButtonsFollowTheirOwnCurrency) {
    BuildPanel();
    EXPECT_FALSE(Lit(SkillName::GrowBody));
    wallet->AddCoin(3);
    EXPECT_TRUE(Lit(SkillName::GrowBody));
    EXPECT_FALSE(Lit(SkillName::AttackSpd));  // 200
    EXPECT_FALSE(Lit(SkillName::HitPoint)) << "coins do not buy arena skills";
    wallet->AddBattleCoin(4);
    EXPECT_FALSE(Lit(SkillName::HitPoint));
    wallet->AddBattleCoin(1);
    EXPECT_TRUE(Lit(SkillName::HitPoint));
    EXPECT_TRUE(Lit(SkillName::Penetration));
    // Spending outside the panel must darken the button too: 3 - 1 leaves 2 coins for a price of
    // 3. No refresh is called here, so the row has to react to the wallet's change by itself.
    static_cast<void>(wallet->SpendCoin(1));
    EXPECT_FALSE(Lit(SkillName::GrowBody));
}

TEST_F(UpgradeMenuFixture, DeveloperButtonsWorkOnlyInDeveloperMode) {
    BuildPanel();
    EXPECT_FALSE(Row(SkillName::GrowBody).SuperUpgradeButton()->gameObject().ActiveSelf());
    SetLevel(SkillName::GrowBody, 50);
    levels.seen.clear();
    general.seen.clear();
    // Each press on its own: in developer mode they would go to 150 and to 40.
    Row(SkillName::GrowBody).OnPressed_BtnSuperUpgrade();
    EXPECT_EQ(Skills().GetCurSkillLvl(SkillName::GrowBody), 50);
    Row(SkillName::GrowBody).OnPressed_BtnDowngrade();
    EXPECT_EQ(Skills().GetCurSkillLvl(SkillName::GrowBody), 50);
    EXPECT_TRUE(levels.seen.empty());
    EXPECT_TRUE(general.seen.empty());

    // Switched on after the panel was built, so the handlers must read the flag at the time of the
    // press and not remember it from construction.
    mng->isDevMode = true;
    SetLevel(SkillName::GrowBody, 4);
    Row(SkillName::GrowBody).OnPressed_BtnSuperUpgrade();
    EXPECT_EQ(Skills().GetCurSkillLvl(SkillName::GrowBody), 4);
    // A jump of 100 levels from 4990 would pass the end of the table, so it has to stop at 5000.
    // From level 4, just above, the same button did nothing.
    SetLevel(SkillName::GrowBody, 4990);
    levels.seen.clear();
    general.seen.clear();
    Row(SkillName::GrowBody).OnPressed_BtnSuperUpgrade();
    EXPECT_EQ(Skills().GetCurSkillLvl(SkillName::GrowBody), 5000);
    EXPECT_EQ(wallet->NumCoin(), 0) << "free of charge";
    EXPECT_EQ(Row(SkillName::GrowBody).Txt_BtnDesc()->text, "만랩 달성!");
    EXPECT_EQ(general.seen[ObservableState::PlayerStatChange], 1);
    EXPECT_EQ(levels.seen, (std::vector<std::pair<int, ObservableState>>{{5000, ObservableState::GrowBodyLevelUp}}));

    SetLevel(SkillName::AttackSpd, 10);
    levels.seen.clear();
    Row(SkillName::AttackSpd).OnPressed_BtnSuperUpgrade();
    EXPECT_EQ(Skills().GetCurSkillLvl(SkillName::AttackSpd), 90);
    EXPECT_TRUE(levels.seen.empty()) << "a developer's jump of attack speed is not announced";

    // A downgrade takes ten levels, from 50 to 40, but level 10 stays where it is and does not
    // fall to 0.
    SetLevel(SkillName::GrowBody, 50);
    Row(SkillName::GrowBody).OnPressed_BtnDowngrade();
    EXPECT_EQ(Skills().GetCurSkillLvl(SkillName::GrowBody), 40);
    SetLevel(SkillName::GrowBody, 10);
    Row(SkillName::GrowBody).OnPressed_BtnDowngrade();
    EXPECT_EQ(Skills().GetCurSkillLvl(SkillName::GrowBody), 10);
    SetLevel(SkillName::BerserkerDur, 15);
    general.seen.clear();
    Row(SkillName::BerserkerDur).OnPressed_BtnDowngrade();
    EXPECT_EQ(Skills().GetCurSkillLvl(SkillName::BerserkerDur), 15);
    // The level stayed at 15, yet one stat change is still announced; a listener cannot take this
    // notification as proof that a level moved.
    EXPECT_EQ(general.seen[ObservableState::PlayerStatChange], 1);
}

TEST_F(UpgradeMenuFixture, GalaxyButtonFiresOnlyForThePrimaryPressOfAShownButton) {
    BuildPanel();
    wallet->AddCoin(100);
    Btn_Galaxy* btn = Row(SkillName::GrowBody).UpgradeButton();
    btn->OnPointerDown(Btn_Galaxy::PointerButton::Secondary);
    EXPECT_EQ(Skills().GetCurSkillLvl(SkillName::GrowBody), 1);
    panel->ActivateMenu(false);
    // Both ways of pressing, `Touch` and a primary pointer press, must be ignored while the menu
    // is hidden, although 100 coins would pay for the level.
    btn->Touch();
    btn->OnPointerDown(Btn_Galaxy::PointerButton::Primary);
    EXPECT_EQ(Skills().GetCurSkillLvl(SkillName::GrowBody), 1);
    panel->ActivateMenu(true);
    btn->Touch();
    // The same `Touch` works once the menu is shown. Level 3 would also be affordable, so stopping
    // at 2 shows that one touch buys one level.
    EXPECT_EQ(Skills().GetCurSkillLvl(SkillName::GrowBody), 2);
}

TEST_F(UpgradeMenuFixture, AutoHuntBuysEveryAffordableUpgradeInTheSameFrame) {
    BuildPanel();
    // The panel exists but stays hidden, so the automatic purchases below cannot depend on the
    // menu being open.
    panel->ActivateMenu(false);
    auto& menu = *game.Instantiate(HUD_Menu::MakePrefab()).GetComponent<HUD_Menu>();
    game.Step();
    EXPECT_FALSE(menu.Img_Alert()->Enabled());
    wallet->AddCoin(3);
    game.Step();
    EXPECT_TRUE(menu.Img_Alert()->Enabled());
    EXPECT_EQ(Skills().GetCurSkillLvl(SkillName::GrowBody), 1) << "without auto-hunt nothing is bought";

    Mng_Item::Instance()->GetItem(ItemName::AutoHunt)->isUnderEffectNow = true;
    // The 3 coins from before are still in the wallet, hence the `- 3`; the total is 3703. Buying
    // a second `GrowBody` level for 5 would leave one of the other two skills short.
    wallet->AddCoin(3 + 200 + 3500 - 3);  // GrowBody 3, AttackSpd 200, BerserkerDur 3500: exactly enough for all three
    game.Step();
    EXPECT_EQ(Skills().GetCurSkillLvl(SkillName::GrowBody), 2);
    EXPECT_EQ(Skills().GetCurSkillLvl(SkillName::AttackSpd), 2);
    EXPECT_EQ(Skills().GetCurSkillLvl(SkillName::BerserkerDur), 2);
    EXPECT_EQ(wallet->NumCoin(), 0);
    EXPECT_FALSE(menu.Img_Alert()->Enabled());
}

TEST_F(UpgradeMenuFixture, AutoPlayerPressesTheCheapestLitButtonOncePerSecond) {
    // The scene's builder creates the panel during `LoadScene`, so the test fetches it through
    // `Instance` and leaves the menu closed; opening it is up to the automatic player.
    game.RegisterScene("Playground", 1, [](Game& g) { g.Instantiate(FMenu_Upgrade::MakePrefab()); });
    game.LoadScene("Playground");
    panel = FMenu_Upgrade::Instance();
    ASSERT_NE(panel, nullptr);
    AutoPlayer::Options o;
    o.autoUpgrade = true;
    AutoPlayer player(o);
    // Pays for three `GrowBody` levels at 3, 5 and 15 and leaves exactly the 200 for `AttackSpd`.
    // After three seconds that skill is still at level 1 because of the pace, not for lack of
    // coins.
    wallet->AddCoin(3 + 5 + 15 + 200);
    for (int i = 0; i < 40; ++i) {  // one game second
        player.BeforeFrame(game, Game::kFixedStep);
        game.Step();
    }
    EXPECT_EQ(Skills().GetCurSkillLvl(SkillName::GrowBody), 2);
    // Two more seconds at 40 steps each, so two more presses: level 2 becomes 4.
    for (int i = 0; i < 80; ++i) {
        player.BeforeFrame(game, Game::kFixedStep);
        game.Step();
    }
    EXPECT_EQ(Skills().GetCurSkillLvl(SkillName::GrowBody), 4) << "the cheapest, one press a second";
    EXPECT_EQ(Skills().GetCurSkillLvl(SkillName::AttackSpd), 1);
    EXPECT_EQ(player.UpgradesPressed(), 3);
    EXPECT_FALSE(panel->IsMenuShown()) << "the menu is closed again after each press";
}

}  // namespace
}  // namespace ew
