#pragma once
#include "data/Enums.h"
#include "platform/Object.h"

namespace ew {

class SocketHandler;

// The player's pet. Pets cannot be owned yet: there is never a pet shown.
class Pet : public Component {
public:
    static Pet* Instance();
    CharSkinName CurPetSkinName() const { return CharSkinName::Unknown; }
    SocketHandler* GetSocketHandlerIfInited() const { return nullptr; }
};

}  // namespace ew
