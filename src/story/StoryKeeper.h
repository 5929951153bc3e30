#pragma once
#include "data/Enums.h"
#include "story/EpisodeNote.h"

namespace ew {

// Remembers story progress. Dungeons and their stories are not in the game
// yet: no dungeon is cleared and no boss has a dying story.
class StoryKeeper {
public:
    bool IsDungeonFullyCleared(DungeonName) const { return false; }
    bool TryTakeDyingStory(CharSkinName, EpisodeNote&) { return false; }
    bool hasHitDarkLadyBefore = false;
};

}  // namespace ew
