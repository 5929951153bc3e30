/*
 * Drives an achievement card the way the game does, with notifications for progress and button
 * presses for claims, and reads the result from its texts, bar, stars and counters. The fixture
 * builds the card from plain UI objects and records the announced totals of unclaimed rewards. The
 * tests cover claiming, the top level, filtering of states, the save entry, a mismatched kind and
 * the removal of a card.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "achievements/AchievementCards.h"
#include "achievements/AchievementDrawer.h"
#include "core/ObserverLocator.h"
#include "platform/Game.h"
#include "platform/Trace.h"
#include "platform/UI.h"
#include "savedata/Container_SaveData.h"

namespace ew {
namespace {

// A card on bare UI elements in a game of its own (no saved record, no wallet).
class Card : public ::testing::Test {
protected:
    // Keeps the totals in the order they are announced, so a test can also show that an action
    // announced nothing.
    struct Totals : IObserver<int> {
        std::vector<int> seen;
        void OnNotify(int total, ObservableState state) override {
            if (state == ObservableState::TotalNumAchvmntRewardSpared) seen.push_back(total);
        }
    };

    // Registered before a test makes its card, so the first announcement is not missed.
    Card() { ObserverLocator::Instance().TotalNumAchvmntRewardSpared().RegisterAsObserver(&totals); }

    // A slime card of ten fixed levels of five, two levels a star.
    AchievementDrawer& Make(int id = 7, ObservableState state = ObservableState::NumSlimeKill,
                            AchievementKind kind = AchievementKind::Cumulative) {
        AchievementCardDef def;
        def.id = id;
        def.kind = kind;
        def.state = state;
        // Ten levels of five put the end of the rule at 50, and two levels a star make five stars.
        def.rule.type = AchievementRuleDef::Type::Fixed;
        def.rule.maxAchvmntLvl = 10;
        def.rule.elementQtyPerAchvmntLvl = 5;
        def.titles = {"none", "one", "two"};
        def.goal = "슬라임 처치";
        def.goalUnit = "마리";
        def.rewardPerLvl = 30;
        def.lvlsPerStar = 2;
        auto& obj = game.CreateObject("Card" + std::to_string(id));
        // The helpers below find these objects by name, so a name changed here has to change there
        // too.
        auto text = [&](const char* name) { return &game.CreateObject(name, &obj).AddComponent<UIText>(); };
        AchievementDrawer::Config parts;
        // Six stars are supplied although the default card can light five.
        for (int i = 0; i < 6; ++i) parts.go_stars.push_back(&game.CreateObject("Star", &obj));
        parts.awardedTitle._txt_title = text("Title");
        parts.txt_goal = text("Goal");
        parts.txt_slider = text("Progress");
        parts.txt_rewardRemain = text("Reward");
        parts.slider_progress = &game.CreateObject("Bar", &obj).AddComponent<UIImage>();
        parts.btn_reward = &game.CreateObject("Btn", &obj).AddComponent<UIButton>();
        return AddAchievementCard(obj, def, std::move(parts));
    }
    static std::string Goal(const AchievementDrawer& c) { return Field(c, "Goal"); }
    static std::string Progress(const AchievementDrawer& c) { return Field(c, "Progress"); }
    static std::string Field(const AchievementDrawer& c, const char* name) {
        return c.gameObject().FindChild(name)->GetComponent<UIText>()->text;
    }
    static float Bar(const AchievementDrawer& c) { return c.gameObject().FindChild("Bar")->GetComponent<UIImage>()->fillAmount; }
    static int StarsShown(const AchievementDrawer& c) {
        // Counts the stars that are switched on; the others remain children of the card but are
        // inactive.
        int n = 0;
        for (GameObject* s : c.gameObject().Children())
            if (s->Name() == "Star" && s->ActiveSelf()) ++n;
        return n;
    }
    // The number is the count of new kills, not a running total; a cumulative card adds it to its
    // pool.
    static void Kill(int n) { ObserverLocator::Instance().NumSlimeKillMonitor().NotifyObserver(n, ObservableState::NumSlimeKill); }

    Game game;
    Totals totals;
};

// Twelve of ten levels of five: two earned, each claim moves the face one level.
TEST_F(Card, SparedLevelsAreClaimedOneAtATime) {
    AchievementDrawer& card = Make();
    EXPECT_EQ(Field(card, "Reward"), "30");
    EXPECT_EQ(Goal(card), "슬라임 처치 5마리 달성");
    EXPECT_FALSE(card.BtnReward()->interactable);
    Kill(12);
    struct Step {
        int level, spared;
        const char* goal;
        const char* progress;
        float bar;
        bool button;
    };
    // Twelve kills pay for two levels of five, so 2 are spared at level 0. The progress text stops
    // at the current goal, 5/5 and then 10/10, until the claims catch up. At level 2 it reads
    // 12/15, while the bar measures the present level alone: (12 - 10) / 5 = 0.4. The last row
    // repeats the third because a press with nothing spared changes nothing.
    const Step steps[] = {{0, 2, "슬라임 처치 5마리 달성", "5/5마리", 1.0f, true},
                          {1, 1, "슬라임 처치 10마리 달성", "10/10마리", 1.0f, true},
                          {2, 0, "슬라임 처치 15마리 달성", "12/15마리", 0.4f, false},
                          {2, 0, "슬라임 처치 15마리 달성", "12/15마리", 0.4f, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.progress);
        EXPECT_EQ(card.CurAchvmntLvl(), s.level);
        EXPECT_EQ(card.RewardSpared(), s.spared);
        EXPECT_EQ(card.CurElementQtyInPool(), 12);
        EXPECT_EQ(Goal(card), s.goal);
        EXPECT_EQ(Progress(card), s.progress);
        EXPECT_FLOAT_EQ(Bar(card), s.bar);
        EXPECT_EQ(card.BtnReward()->interactable, s.button);
        // Pressed after the checks, so each row describes the card as the presses before it left
        // it.
        card.BtnReward()->Press();
    }
    // One total for the kills and one for each successful claim; the two presses without a spared
    // reward announce nothing.
    EXPECT_EQ(totals.seen, (std::vector<int>{2, 1, 0}));
    // Level 2 at two levels a star lights one star, which also selects the title after "none".
    EXPECT_EQ(StarsShown(card), 1);
    EXPECT_EQ(card.Title().Shown(), "one");
}

TEST_F(Card, AtTheTopTheGoalIsDoneAndTheBarFull) {
    AchievementDrawer& card = Make();
    Kill(1000);
    // The rule ends at 10 x 5 = 50, so the other 950 kills are dropped and ten levels become
    // claimable.
    EXPECT_EQ(card.CurElementQtyInPool(), 50) << "clamped to the rule's end";
    EXPECT_EQ(card.RewardSpared(), 10);
    for (int i = 0; i < 10; ++i) card.BtnReward()->Press();
    EXPECT_EQ(card.CurAchvmntLvl(), 10);
    EXPECT_EQ(Goal(card), "업적 완료!");
    EXPECT_EQ(Progress(card), "50/50마리");
    EXPECT_FLOAT_EQ(Bar(card), 1.0f);
    EXPECT_EQ(StarsShown(card), 5);
    EXPECT_EQ(card.Title().Shown(), "two") << "past its titles a card keeps the last";
    // Kills beyond the top earn nothing further.
    Kill(5);
    EXPECT_EQ(card.RewardSpared(), 0);
}

TEST_F(Card, KillsAddUpAndOtherStatesAreIgnored) {
    AchievementDrawer& slimes = Make();
    for (int i = 0; i < 5; ++i) Kill(1);
    EXPECT_EQ(slimes.CurElementQtyInPool(), 5);
    // Sent through the monitor the card listens to, but with another state, so the card has to
    // check the state and not just the sender.
    ObserverLocator::Instance().NumSlimeKillMonitor().NotifyObserver(4, ObservableState::NumSkeletonKill);
    EXPECT_EQ(slimes.CurElementQtyInPool(), 5);
    // A level card takes the payload as it is.
    AchievementDrawer& level = Make(8, ObservableState::GrowBodyLevelUp, AchievementKind::Base);
    ObserverLocator::Instance().GrowBodyLvlMonitor().NotifyObserver(23, ObservableState::GrowBodyLevelUp);
    // The later and lower value wins, which shows that the payload replaces the pool and is
    // neither added nor kept as a maximum. 21 at five a level makes 4 spared.
    ObserverLocator::Instance().GrowBodyLvlMonitor().NotifyObserver(21, ObservableState::GrowBodyLevelUp);
    EXPECT_EQ(level.CurElementQtyInPool(), 21);
    EXPECT_EQ(level.RewardSpared(), 4);
    // The total spans both cards: 1 from the slimes and 4 from the level card.
    EXPECT_EQ(AchievementDrawer::S_numTotalRewardSpared(), 5);
}

TEST_F(Card, TheSaveEntryReplacesItsOwnAndKeepsOthers) {
    AchievementDrawer& card = Make();
    Kill(12);
    card.BtnReward()->Press();
    Container_SaveData record;
    // An entry reads id, quantity, claimed level. After twelve kills and one claim, card 7 writes
    // 7,12,1 in the place of its old entry, and the entries of ids without a card here keep their
    // values and order.
    record.achvmntList = std::vector<std::string>{"3,40,2", "7,0,0", "99,1,1"};
    ObserverLocator::Instance().Save_Load_RequestMonitor().NotifyObserver(record, ObservableState::SaveRequest);
    EXPECT_EQ(*record.achvmntList, (std::vector<std::string>{"3,40,2", "7,12,1", "99,1,1"}));
    Container_SaveData fresh;
    // With no list in the record at all, the card has to create one.
    fresh.achvmntList.reset();
    ObserverLocator::Instance().Save_Load_RequestMonitor().NotifyObserver(fresh, ObservableState::SaveRequest);
    EXPECT_EQ(fresh.achvmntList, (std::vector<std::string>{"7,12,1"}));
    Container_SaveData other;
    LogCapture log;
    // A notification that is not a save request must leave the record alone and trace a warning.
    ObserverLocator::Instance().Save_Load_RequestMonitor().NotifyObserver(other, ObservableState::NumCoinChange);
    EXPECT_TRUE(other.achvmntList->empty());
    if constexpr (kTraceEnabled) {
        EXPECT_TRUE(log.Contains("something wrong"));
    }
}

TEST_F(Card, AKindThatCannotFollowItsStateFollowsNothing) {
    LogCapture log;
    // A Base card cannot follow a kill count, so it finds no monitor to register with. The card is
    // still made, and the twenty kills pass it by.
    AchievementDrawer& card = Make(9, ObservableState::NumSlimeKill, AchievementKind::Base);
    Kill(20);
    EXPECT_EQ(card.CurElementQtyInPool(), 0);
    if constexpr (kTraceEnabled) {
        EXPECT_TRUE(log.Contains("no observer monitor found."));
    }
}

TEST_F(Card, ACardThatGoesTakesItsSparedRewardsOutOfTheTotal) {
    AchievementDrawer& card = Make();
    Kill(10);
    EXPECT_EQ(AchievementDrawer::S_numTotalRewardSpared(), 2);
    game.Destroy(card.gameObject());
    // A step is run before the total is read again, giving the destruction time to finish. The ten
    // kills had left 2 spared rewards, which must leave the total together with their card.
    game.Step(Game::kFixedStep);
    EXPECT_EQ(AchievementDrawer::S_numTotalRewardSpared(), 0);
}

}  // namespace
}  // namespace ew
