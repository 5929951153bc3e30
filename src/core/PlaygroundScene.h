#pragma once
#include <optional>

#include "data/BGSetting.h"
#include "data/Enums.h"
#include "platform/Game.h"

namespace ew {

// The battle scene's manager as the subsystems below the top floor see it:
// whether its start sequence has finished (nothing is saved before), the move
// to another place, which reloads the scene, and the background kept across
// an episode.
class PlaygroundScene : public Component {
public:
    static PlaygroundScene* Instance();
    virtual bool IsScnPGReadyToGo() const = 0;
    virtual void MoveDungeon(DungeonName dungeonToMove) = 0;

    // The background as it was when the running episode began; put back when
    // the game returns to combat. Empty when no episode took one.
    std::optional<BGSetting> previousBGSetting;
    virtual void RestoreBGDetailAsPreEpisode() = 0;
};

}  // namespace ew
