#pragma once
#include <memory>

#include "persistence/Container_SaveData.h"

namespace ew {

// Holds the record chosen at start-up and applies it to the game. Until saves
// can be read, no record is ever chosen and every start is a new game.
class Loader {
public:
    const Container_SaveData* ContainerLoaded() const { return _containerLoaded.get(); }
    bool HasLoadedContainer() const { return _containerLoaded != nullptr; }

private:
    std::unique_ptr<Container_SaveData> _containerLoaded;
};

}  // namespace ew
