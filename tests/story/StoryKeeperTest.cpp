/*
 * Follows story progress from StoryKeeper into a save record and back. One test marks progress by
 * hand and inspects the rows and map that WriteInto produces; the other loads a hand-built record,
 * questions the keeper about it, writes it out again and then loads a second one. The fixture's
 * log listens to the dungeon-clear monitor throughout, so both tests also see which clears were
 * announced and with what running count. The flags of a dungeon are packed as 1 for entered, 2 for
 * last boss met and 4 for fully cleared.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/ObserverLocator.h"
#include "platform/Game.h"
#include "savedata/Container_SaveData.h"
#include "story/StoryKeeper.h"

namespace ew {
namespace {

using Grid2 = Container_SaveData::Grid2;
// The record holds plain 32-bit numbers and a scoped enum does not convert to one by itself, so
// the casts are made once here.
constexpr auto kCastle = static_cast<std::int32_t>(CharSkinName::Dra_Land_Castle);
constexpr auto kAsiSin = static_cast<std::int32_t>(CharSkinName::Dra_Asi_Sin);
constexpr auto kAncient = static_cast<std::int32_t>(DungeonName::Dungeon_Ancient);
constexpr auto kWyvern = static_cast<std::int32_t>(DungeonName::Dungeon_Wyvern);
constexpr auto kDark = static_cast<std::int32_t>(DungeonName::Dungeon_Dark);

// Keeps the number sent with each DungeonCleared notice in order of arrival. Other states are
// dropped, so the expected vectors hold clears alone.
struct ClearLog : IObserver<int> {
    void OnNotify(int t, ObservableState state) override {
        if (state == ObservableState::DungeonCleared) counts.push_back(t);
    }
    std::vector<int> counts;
};

class StoryKeeperFixture : public ::testing::Test {
protected:
    // Registered before a test body runs, so the first mark or load is already heard.
    StoryKeeperFixture() { ObserverLocator::Instance().DungeonBossClearMonitor().RegisterAsObserver(&clears); }
    // Gives the flags of the first row for the dungeon. -1 means there is no such row, which
    // differs from 0, a row with nothing marked. The grid must be set before the call, since it is
    // dereferenced here.
    static std::int32_t FlagsOf(const Container_SaveData& r, std::int32_t dungeon) {
        for (const auto& row : *r.dungeonStoryInfo)
            if (row[0] == dungeon) return row[1];
        return -1;
    }
    Game game;
    ClearLog clears;
    StoryKeeper keeper;
};

TEST_F(StoryKeeperFixture, SavesOneRowPerStoryDungeonWithItsFlagsPacked) {
    keeper.MarkHasEnteredBefore(DungeonName::Dungeon_Ancient);
    keeper.MarkIsFullWaveCleared(DungeonName::Dungeon_Ancient);
    keeper.MarkHasMetLastBossBefore(DungeonName::Dungeon_Wyvern);
    keeper.MarkDyingStoryAsUnavailable(CharSkinName::Dra_Asi_Sin);
    keeper.MarkHasHitDarkLadyBefore();
    Container_SaveData r;
    keeper.WriteInto(r);
    ASSERT_EQ(r.dungeonStoryInfo->size(), 29u);  // Dungeon_Ancient to Dungeon_Desert
    EXPECT_EQ(r.dungeonStoryInfo->front()[0], kAncient);
    EXPECT_EQ(r.dungeonStoryInfo->back()[0], static_cast<std::int32_t>(DungeonName::Dungeon_Desert));
    // Entered and cleared give 1 + 4 = 5, and a last boss met gives 2 even though entering was not
    // marked. An untouched dungeon still has its row, with 0.
    EXPECT_EQ(FlagsOf(r, kAncient), 5);
    EXPECT_EQ(FlagsOf(r, kWyvern), 2);
    EXPECT_EQ(FlagsOf(r, kDark), 0);
    // True means the words were spoken: marking them unavailable wrote true, while the boss left
    // alone is saved as false.
    EXPECT_EQ(*r.dyingStoryInfos, (std::map<std::int32_t, bool>{{kCastle, false}, {kAsiSin, true}}));
    EXPECT_FALSE(r.hasMetSkeletonDragonBefore || r.hasKilledSkeletonDragonBefore);
    EXPECT_TRUE(r.hasHitDarkLadyBefore);
    // Every clear is announced with the running count, a repeated one too.
    keeper.MarkIsFullWaveCleared(DungeonName::Dungeon_Ancient);
    // The second clear sends 1 again, because the count is of distinct dungeons.
    EXPECT_EQ(clears.counts, (std::vector<int>{1, 1}));
    // Places that are not story dungeons have no story.
    keeper.MarkIsFullWaveCleared(DungeonName::Field);
    EXPECT_FALSE(keeper.IsFullWaveCleared(DungeonName::Field));
    EXPECT_EQ(keeper.GetTotalNumberOfClearedDungeons(), 1);
}

TEST_F(StoryKeeperFixture, LoadAnnouncesEachClearAndTheNextSaveCarriesTheRecordExactly) {
    Container_SaveData loaded;
    // Two cleared dungeons, a row of a place this build has no story for, and a flag bit it does not know.
    loaded.dungeonStoryInfo = Grid2{{kAncient, 5}, {3, 1}, {kDark, 4 | 2 | 8}, {kWyvern, 1}};
    // Keys -4 and 45 must survive the round trip below; kAsiSin is left out to see what a missing
    // key means.
    loaded.dyingStoryInfos = std::map<std::int32_t, bool>{{kCastle, true}, {-4, false}, {45, true}};
    loaded.hasMetSkeletonDragonBefore = true;
    loaded.hasKilledSkeletonDragonBefore = false;
    loaded.hasHitDarkLadyBefore = true;
    keeper.Load(loaded);
    // Ancient (5) and Dark (14) contain the 4 bit, so the count climbs 1, 2 during the load.
    // Wyvern and place 3 hold just 1 and announce nothing.
    EXPECT_EQ(clears.counts, (std::vector<int>{1, 2}));
    EXPECT_TRUE(keeper.IsFullWaveCleared(DungeonName::Dungeon_Dark));
    EXPECT_TRUE(keeper.HasMetLastBossBefore(DungeonName::Dungeon_Dark));
    EXPECT_TRUE(keeper.HasEnteredBefore(DungeonName::Dungeon_Wyvern));
    EXPECT_FALSE(keeper.IsFullWaveCleared(DungeonName::Dungeon_Wyvern));
    // The castle's words were spoken; the key of the other boss is missing, so hers are still to come.
    EXPECT_FALSE(keeper.IsDyingStoryAvailable(CharSkinName::Dra_Land_Castle));
    EXPECT_TRUE(keeper.IsDyingStoryAvailable(CharSkinName::Dra_Asi_Sin));
    const auto note = keeper.GetDyingStoryEpiNote(CharSkinName::Dra_Asi_Sin);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->epiType, EpisodeType::Dungeon);
    EXPECT_EQ(note->epiSubNumber, 16);
    EXPECT_FALSE(keeper.GetDyingStoryEpiNote(CharSkinName::Dra_Red));
    EXPECT_TRUE(keeper.HasMetSkeletonDragonBefore());
    EXPECT_FALSE(keeper.HasKilledSkeletonDragonBefore());

    Container_SaveData next;
    keeper.WriteInto(next);
    EXPECT_EQ(FlagsOf(next, kAncient), 5);
    // 4 + 2 + 8 = 14: the unknown 8 is written back. Keeping known bits alone would give 6.
    EXPECT_EQ(FlagsOf(next, kDark), 14);
    EXPECT_EQ(FlagsOf(next, kWyvern), 1);
    EXPECT_EQ(FlagsOf(next, 3), 1);
    // Unknown keys come back as they were, and the key missing from the loaded record is filled in
    // as false.
    EXPECT_EQ(*next.dyingStoryInfos,
              (std::map<std::int32_t, bool>{{-4, false}, {45, true}, {kCastle, true}, {kAsiSin, false}}));
    EXPECT_TRUE(next.hasMetSkeletonDragonBefore && next.hasHitDarkLadyBefore);
    EXPECT_FALSE(next.hasKilledSkeletonDragonBefore);

    // A second record replaces the first rather than adding to it.
    Container_SaveData other;
    other.dungeonStoryInfo = Grid2{{kWyvern, 4}};
    keeper.Load(other);
    // Wyvern is the one clear in the second record; adding to the first would give 3.
    EXPECT_EQ(keeper.GetTotalNumberOfClearedDungeons(), 1);
    EXPECT_FALSE(keeper.HasMetSkeletonDragonBefore());
    Container_SaveData again;
    keeper.WriteInto(again);
    // Row 3 was carried for the first record, so it must go when that record is replaced.
    EXPECT_EQ(FlagsOf(again, 3), -1);
}

}  // namespace
}  // namespace ew
