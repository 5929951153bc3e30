#include "persistence/Loader.h"

namespace ew {

void Loader::AcceptContainer(const Container_SaveData& record) {
    curSkinName = record.curSkin;
    curPetName = record.curPetSkin;
    _containerLoaded = std::make_unique<Container_SaveData>(record);
}

}  // namespace ew
