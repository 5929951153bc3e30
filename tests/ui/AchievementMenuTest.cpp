/*
 * Runs the achievement menu inside a HUD session and checks how progress becomes rewards. Counts
 * reach a card through the observer monitors, sent by hand or coming from slimes killed in play.
 * Each level reached leaves a reward until the card's button is pressed, and the rewards still
 * open add up to one total across the cards, which the HUD badge follows.
 */
#include <gtest/gtest.h>

#include "achievements/AchievementDrawer.h"
#include "achievements/IAchvmntLvl.h"
#include "core/GameRequests.h"
#include "economy/UserProperty.h"
#include "ui/Controller_FloatMenu.h"
#include "ui/FMenu_Achivement.h"
#include "ui/HUD_Achvmnt.h"
#include "ui/HudSession.h"

namespace ew {
namespace {

class AchievementMenu : public HudSession {
protected:
    FMenu_Achivement& menu() { return *FMenu_Achivement::Instance(); }
    HUD_Achvmnt& badge() { return *game().FindObjectOfType<HUD_Achvmnt>(true); }
    // A miss records a failure and returns the first card, since gtest's fatal assertions cannot
    // be used in a function that returns a value. The menu must hold at least one card.
    AchievementDrawer& CardFollowing(ObservableState s) {
        for (AchievementDrawer* c : menu().Cards())
            if (c->ObservableAcvmntType() == s) return *c;
        ADD_FAILURE() << "no card follows " << ToString(s);
        return *menu().Cards().front();
    }
    static void Notify(ObserverMonitor<int>& m, int payload, ObservableState s) { m.NotifyObserver(payload, s); }
};

// Opened with the bar's button, claimed with the cards' own: the badge goes
// with the last unclaimed reward of all cards, and each claim pays its rubies.
TEST_F(AchievementMenu, TheBadgeFollowsTheUnclaimedRewardsOfAllCards) {
    auto& loc = ObserverLocator::Instance();
    EXPECT_FALSE(badge().IsUnderAlert());
    EXPECT_FALSE(badge().ImgAlert()->gameObject().ActiveSelf());
    AchievementDrawer& slimes = CardFollowing(ObservableState::NumSlimeKill);
    AchievementDrawer& items = CardFollowing(ObservableState::AnyItemUse);
    // Turns level 2's threshold back into a level. A result of 2 means that meeting a threshold
    // exactly is enough, which the total of 3 below relies on: two slime rewards and one item
    // reward.
    const int slimeLevels = slimes.Calculator()->GetAchvmntLvl(slimes.Calculator()->GetElementQtyByAchvmntLvl(2));
    Notify(loc.NumSlimeKillMonitor(), slimes.Calculator()->GetElementQtyByAchvmntLvl(2), ObservableState::NumSlimeKill);
    Notify(loc.AnyItemUseMonitor(), items.Calculator()->GetElementQtyByAchvmntLvl(1), ObservableState::AnyItemUse);
    ASSERT_EQ(slimeLevels, 2);
    EXPECT_EQ(AchievementDrawer::S_numTotalRewardSpared(), 3);
    EXPECT_TRUE(badge().IsUnderAlert());
    EXPECT_TRUE(badge().ImgAlert()->Shown());

    Tap(*Find("BtnAchievement")->GetComponent<UIButton>());
    ASSERT_TRUE(menu().IsMenuShown());
    const std::int64_t jewels = UserProperty::Instance()->NumJewel();
    // Slimes come twice because one press claims one level. The badge is checked while 3, 2 and 1
    // rewards remain; at 5 rubies each the wallet gains 15.
    for (AchievementDrawer* card : {&slimes, &slimes, &items}) {
        menu().ShowCard(*card);
        EXPECT_TRUE(badge().IsUnderAlert());
        Tap(*card->BtnReward());
    }
    EXPECT_FALSE(badge().IsUnderAlert());
    EXPECT_FALSE(badge().ImgAlert()->gameObject().ActiveSelf());
    EXPECT_EQ(slimes.CurAchvmntLvl(), 2);
    EXPECT_EQ(UserProperty::Instance()->NumJewel(), jewels + 2 * 5 + 5);
    EXPECT_FALSE(slimes.BtnReward()->interactable);
}

TEST_F(AchievementMenu, TheAncientDungeonIsNoEntryToCount) {
    AchievementDrawer& entries = CardFollowing(ObservableState::DungeonEntered);
    auto& monitor = ObserverLocator::Instance().DungeonEnterMonitor();
    // The notification carries no dungeon, so the current one must be set before it is sent.
    wave().SetCurDungeon(DungeonName::Dungeon_Ancient);
    Notify(monitor, 1, ObservableState::DungeonEntered);
    EXPECT_EQ(entries.CurElementQtyInPool(), 0);
    wave().SetCurDungeon(DungeonName::Dungeon_Town);
    Notify(monitor, 1, ObservableState::DungeonEntered);
    EXPECT_EQ(entries.CurElementQtyInPool(), 1);
}

// The game's own kills reach the slime card, one for each slime.
TEST_F(AchievementMenu, SlimesKilledOnTheFieldAreCounted) {
    struct Count : IObserver<int> {
        int slimes = 0;
        void OnNotify(int n, ObservableState s) override { slimes += s == ObservableState::NumSlimeKill ? n : 0; }
    } count;
    ObserverLocator::Instance().NumSlimeKillMonitor().RegisterAsObserver(&count);
    AchievementDrawer& slimes = CardFollowing(ObservableState::NumSlimeKill);
    ASSERT_TRUE(PlayUntil(
        [&] {
            // The condition also does the playing: each evaluation queues another tap. Comparing
            // the card with the observer's own total, not with 3, allows for extra kills in the
            // last frame.
            game().input().QueueTouch({kCanvasWidth * 0.6f, kCanvasHeight * 0.45f});
            return count.slimes >= 3;
        },
        120));
    EXPECT_EQ(slimes.CurElementQtyInPool(), count.slimes);
}

TEST_F(AchievementMenu, TheFieldAsksTheSlimeCardForItsTitle) {
    auto& requests = GameRequests::Instance();
    AchievementDrawer& slimes = CardFollowing(ObservableState::NumSlimeKill);
    EXPECT_EQ(requests.achievementTitle.Ask(ObservableState::NumSlimeKill), slimes.Title().Shown());
    Notify(ObserverLocator::Instance().NumSlimeKillMonitor(), 1'000'000, ObservableState::NumSlimeKill);
    // One press claims one level, so this repeats until none is left. The ASSERT ends the test on
    // a refused press, which keeps the loop from running forever.
    while (slimes.RewardSpared() > 0) {
        menu().ActivateMenu(true);
        menu().ShowCard(slimes);
        ASSERT_TRUE(slimes.BtnReward()->Press());
    }
    EXPECT_EQ(requests.achievementTitle.Ask(ObservableState::NumSlimeKill), "슬라임 갓");
    EXPECT_EQ(requests.achievementTitle.Ask(ObservableState::PvpSkinChange), "") << "no card follows it";
}

}  // namespace
}  // namespace ew
