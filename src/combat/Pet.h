#pragma once
#include "data/Enums.h"
#include "platform/Object.h"

namespace ew {

class SocketHandler;

// The player's pet. Pets are not shown or fought with yet; a pet chosen in a
// loaded game is remembered so the next save still carries it.
class Pet : public Component {
public:
    static Pet* Instance();
    CharSkinName CurPetSkinName() const { return _curPet; }
    void SetPetSkin(CharSkinName pet) { _curPet = pet; }
    SocketHandler* GetSocketHandlerIfInited() const { return nullptr; }

private:
    CharSkinName _curPet = CharSkinName::Unknown;
};

}  // namespace ew
