#pragma once

namespace ew {

class Container_SaveData;

// The record the start-up load applied, for the owners that read the rest of it
// when they wake (the field's collectables, the pity counts, the tutorial's
// steps); nothing for a new game.
class LoadedRecord {
public:
    virtual ~LoadedRecord() = default;
    virtual const Container_SaveData* ContainerLoaded() const = 0;
    bool IsContainerLoadedExist() const { return ContainerLoaded() != nullptr; }
};

}  // namespace ew
