#pragma once
#include <cstdint>
#include <memory>

#include "persistence/Container_SaveData.h"

namespace ew {

// Holds the record chosen at start-up and what the playground's start needs
// from it. Saves cannot be read from storage yet, so at start nothing is
// chosen and the game is new; a record handed to AcceptContainer is used as a
// loaded one.
class Loader {
public:
    const Container_SaveData* ContainerLoaded() const { return _containerLoaded.get(); }
    bool HasLoadedContainer() const { return _containerLoaded != nullptr; }
    void AcceptContainer(const Container_SaveData& record);

    std::int32_t curSkinName = 0;
    std::int32_t curPetName = 0;

private:
    std::unique_ptr<Container_SaveData> _containerLoaded;
};

}  // namespace ew
