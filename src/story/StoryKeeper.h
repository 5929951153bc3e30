#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "data/Enums.h"
#include "story/EpisodeNote.h"

namespace ew {

class Container_SaveData;

// One story dungeon's progress.
struct DungeonStoryInfo {
    DungeonName theDungeonName = DungeonName::Unknown;
    bool hasEnteredBefore = false;      // its button has been used once
    bool hasMetLastBossBefore = false;  // its last wave has been reached once
    bool fullWaveCleared = false;       // all its waves have been cleared once
};

// A boss that speaks when it dies, once per save.
struct DyingStoryInfo {
    CharSkinName theSkinName = CharSkinName::Unknown;
    EpisodeNote myEpiNote;
    bool isSheSaidBefore = false;
};

// Remembers the story progress that decides which episodes are still to be
// told and which dungeons are open. It is a plain record of the run, not a
// scene component: the loader applies a record to it before the playground
// exists, and the saver writes it into every record it builds. Every flag only
// ever goes from false to true.
class StoryKeeper {
public:
    StoryKeeper();

    // The entry of that dungeon, or none for a place that is not a story dungeon.
    DungeonStoryInfo* GetDungeonStoryInfo(DungeonName dungeonNameToGet);
    const DungeonStoryInfo* GetDungeonStoryInfo(DungeonName dungeonNameToGet) const;
    const std::vector<DungeonStoryInfo>& DungeonStoryInfos() const { return _dungeonStoryInfos; }

    // A place without an entry answers false and ignores marks.
    bool HasEnteredBefore(DungeonName dungeonToSee) const;
    void MarkHasEnteredBefore(DungeonName dungeonToSee);
    bool HasMetLastBossBefore(DungeonName dungeonToSee) const;
    void MarkHasMetLastBossBefore(DungeonName dungeonToSee);
    bool IsFullWaveCleared(DungeonName dungeonToSee) const;
    // Sets the flag and announces the running count of cleared dungeons, also
    // when the dungeon was cleared already (the achievement takes the count).
    void MarkIsFullWaveCleared(DungeonName dungeonToSee);
    int GetTotalNumberOfClearedDungeons() const;

    bool IsDyingStoryAvailable(CharSkinName skinNameToSee) const;
    std::optional<EpisodeNote> GetDyingStoryEpiNote(CharSkinName skinNameToSee) const;
    void MarkDyingStoryAsUnavailable(CharSkinName skinNameToSee);

    bool HasMetSkeletonDragonBefore() const { return _hasMetSkeletonDragonBefore; }
    bool HasKilledSkeletonDragonBefore() const { return _hasKilledSkeletonDragonBefore; }
    bool HasHitDarkLadyBefore() const { return _hasHitDarkLadyBefore; }
    void MarkHasMetSkeletonDragonBefore() { _hasMetSkeletonDragonBefore = true; }
    void MarkHasKilledSkeletonDragon() { _hasKilledSkeletonDragonBefore = true; }
    void MarkHasHitDarkLadyBefore() { _hasHitDarkLadyBefore = true; }

    // The loaded record is the whole truth: the keeper starts afresh from it.
    void Load(const Container_SaveData& containerToLoad);
    void WriteInto(Container_SaveData& containerToSave) const;

    std::vector<std::array<std::int32_t, 2>> CreateSaveDataForDungeonStory() const;
    std::map<std::int32_t, bool> CreateSaveDataForDyingStory() const;
    static std::int32_t SetFlagForDungeonStoryInfo(const DungeonStoryInfo& dungeonStoryInfoForFlag);

private:
    std::vector<DungeonStoryInfo> _dungeonStoryInfos;
    std::vector<DyingStoryInfo> _dyingStoryInfos;
    bool _hasMetSkeletonDragonBefore = false;
    bool _hasKilledSkeletonDragonBefore = false;
    bool _hasHitDarkLadyBefore = false;
    // What a record held that this build has no entry for (a dungeon or a
    // dying boss of a newer build, flag bits it does not know): written back
    // as it came, so an older build never drops a newer one's progress.
    std::vector<std::array<std::int32_t, 2>> _foreignDungeonRows;
    std::map<DungeonName, std::int32_t> _foreignFlagBits;
    std::map<std::int32_t, bool> _foreignDyingStories;
};

}  // namespace ew
