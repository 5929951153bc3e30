/*
 * Starts a game from a saved main slot, looks at the achievement cards it restores, then saves
 * again and compares the entries. An entry holds the card's id, its quantity and its unclaimed
 * rewards. SavedRun finds cards through the achievement menu, so a run has to have that menu up
 * before Card is used, and Saved decodes the slot it has just written to show the list a later
 * start would read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "achievements/AchievementDrawer.h"
#include "achievements/IAchvmntLvl.h"
#include "core/Mng_Game.h"
#include "core/ObserverLocator.h"
#include "game/HeadlessSession.h"
#include "persistence/Saver.h"
#include "platform/MemoryPrefStore.h"
#include "platform/Trace.h"
#include "savedata/Base64.h"
#include "savedata/Container_SaveData.h"
#include "savedata/LoadDataJsonUtility.h"
#include "savedata/SaveDataJsonUtility.h"
#include "persistence/SavedGameFixture.h"
#include "ui/FMenu_Achivement.h"

namespace ew {
namespace {

// A record the loader accepts, with the given achievement entries.
Container_SaveData Record(std::optional<std::vector<std::string>> achievements) {
    Container_SaveData r = test::PlayableRecord(40, 10);
    r.achvmntList = std::move(achievements);
    return r;
}

// One start on a saved main slot, with the achievement menu up.
struct SavedRun : test::SavedRun {
    explicit SavedRun(const std::string& mainSlot)
        : test::SavedRun(mainSlot, [] { return FMenu_Achivement::Instance() != nullptr; }) {}
    AchievementDrawer& Card(int id) { return *FMenu_Achivement::Instance()->CardOf(id); }
    // What the next save writes into the main slot.
    std::vector<std::string> Saved() {
        EXPECT_TRUE(Mng_Game::Instance()->M_saver().SaveLocal(Saver::MAIN_SAVE_KEY_HR, true));
        auto record = LoadDataJsonUtility::FromJson(Base64Decode(prefs->GetString(Saver::MAIN_SAVE_KEY_HR, "")));
        EXPECT_TRUE(record && record->achvmntList);
        // A missing record or list has already failed the expectation above. The empty result
        // avoids dereferencing nothing and lets the caller carry on.
        return record && record->achvmntList ? *record->achvmntList : std::vector<std::string>{};
    }
};

// Cards 1 (the dragon's level) and 2 (slimes) are in this build; 999 is a
// newer build's card and 1000 an entry nobody understands any more.
TEST(AchievementSave, AListThisBuildWroteComesBackEntryForEntry) {
    // Both strings outlive the first run, which ends with the block below before the second one
    // starts from the slot text.
    std::vector<std::string> first;
    std::string slot;
    {
        SavedRun run(SavedRun::Slot(Record(std::vector<std::string>{"999,7,3", "2,35,9", "1000,0,0"})));
        EXPECT_EQ(run.Card(2).CurElementQtyInPool(), 35);
        EXPECT_EQ(run.Card(2).RewardSpared(), 2) << "no more spared than the quantity earned";
        EXPECT_EQ(run.Card(1).CurElementQtyInPool(), 0) << "a card newer than the record starts from nothing";
        EXPECT_EQ(run.Card(1).RewardSpared(), 0);
        FMenu_Achivement::Instance()->ActivateMenu(true);
        // The record claims 9 unclaimed rewards, but 35 slimes earn only two. Claiming one leaves
        // 1, and the four kills that follow raise 35 to 39 without earning another, hence
        // "2,39,1".
        ASSERT_TRUE(run.Card(2).BtnReward()->Press());
        ObserverLocator::Instance().NumSlimeKillMonitor().NotifyObserver(4, ObservableState::NumSlimeKill);
        first = run.Saved();
        slot = run.MainSlot();
    }
    // The three loaded entries and a new one for card 1, which the record lacked, make four.
    // Stopping here keeps the indexing below in range.
    ASSERT_GE(first.size(), 4u);
    EXPECT_EQ(first[0], "999,7,3") << "a card this build lacks keeps its entry, in its place";
    EXPECT_EQ(first[1], "2,39,1");
    EXPECT_EQ(first[2], "1000,0,0");
    EXPECT_EQ(first[3], "1,0,0");
    SavedRun again(slot);
    EXPECT_EQ(again.Card(2).CurAchvmntLvl(), 1);
    EXPECT_EQ(again.Card(2).RewardSpared(), 1);
    EXPECT_EQ(again.Saved(), first);
}

TEST(AchievementSave, ASavedQuantityOutOfRangeIsClamped) {
    // The huge quantity comes down to what the top level needs. The -5 comes up to 0, and since
    // nothing is earned at 0, the three unclaimed rewards go with it.
    SavedRun run(SavedRun::Slot(Record(std::vector<std::string>{"2,2000000000,0", "1,-5,3"})));
    const IAchvmntLvl& slimes = *run.Card(2).Calculator();
    EXPECT_EQ(run.Card(2).CurElementQtyInPool(), slimes.GetElementQtyByAchvmntLvl(slimes.MaxAchvmntLvl()));
    EXPECT_EQ(run.Card(2).RewardSpared(), 0);
    EXPECT_EQ(run.Card(2).CurAchvmntLvl(), slimes.MaxAchvmntLvl());
    EXPECT_EQ(run.Card(1).CurElementQtyInPool(), 0);
    EXPECT_EQ(run.Card(1).RewardSpared(), 0);
}

}  // namespace
}  // namespace ew
