#include "story/StoryKeeper.h"

#include "savedata/Container_SaveData.h"

namespace ew {

void StoryKeeper::Load(const Container_SaveData& r) {
    hasMetSkeletonDragonBefore = r.hasMetSkeletonDragonBefore;
    hasKilledSkeletonDragonBefore = r.hasKilledSkeletonDragonBefore;
    hasHitDarkLadyBefore = r.hasHitDarkLadyBefore;
    dungeonStoryInfo = r.dungeonStoryInfo.value_or(std::vector<std::array<std::int32_t, 2>>{});
    dyingStoryInfos = r.dyingStoryInfos.value_or(std::map<std::int32_t, bool>{});
}

void StoryKeeper::WriteInto(Container_SaveData& r) const {
    r.dungeonStoryInfo = dungeonStoryInfo;
    r.dyingStoryInfos = dyingStoryInfos;
    r.hasMetSkeletonDragonBefore = hasMetSkeletonDragonBefore;
    r.hasKilledSkeletonDragonBefore = hasKilledSkeletonDragonBefore;
    r.hasHitDarkLadyBefore = hasHitDarkLadyBefore;
}

}  // namespace ew
