#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "data/Enums.h"
#include "story/EpisodeNote.h"

namespace ew {

class Container_SaveData;

// Remembers story progress. Dungeons and their stories are not in the game
// yet: no dungeon is cleared and no boss has a dying story; the saved story
// rows are still carried from load to save so no progress is dropped.
class StoryKeeper {
public:
    bool IsDungeonFullyCleared(DungeonName) const { return false; }
    bool TryTakeDyingStory(CharSkinName, EpisodeNote&) { return false; }

    void Load(const Container_SaveData& record);
    void WriteInto(Container_SaveData& record) const;

    bool hasMetSkeletonDragonBefore = false;
    bool hasKilledSkeletonDragonBefore = false;
    bool hasHitDarkLadyBefore = false;
    std::vector<std::array<std::int32_t, 2>> dungeonStoryInfo;  // [DungeonName, story flag bits]
    std::map<std::int32_t, bool> dyingStoryInfos;               // CharSkinName -> told already
};

}  // namespace ew
