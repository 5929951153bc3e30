#pragma once
#include "data/Enums.h"
#include "platform/Game.h"

namespace ew {

// The battle scene's manager as the subsystems below the top floor see it:
// whether its start sequence has finished (nothing is saved before), and the
// move to another place, which reloads the scene.
class PlaygroundScene : public Component {
public:
    static PlaygroundScene* Instance();
    virtual bool IsScnPGReadyToGo() const = 0;
    virtual void MoveDungeon(DungeonName dungeonToMove) = 0;
};

}  // namespace ew
