#pragma once
#include <cstdint>

#include "combat/StatMonitor.h"
#include "data/Enums.h"
#include "platform/Game.h"

namespace ew {

class Root_CharSkin;
class SocketHandler;
class UnitInfo;

// The holder of one pet: the player's companion, or the arena opponent's.
// The shown pet's sockets fill this holder's stat block.
class Pet : public Component {
public:
    // The arena's opponent brings a holder of its own, made with false.
    explicit Pet(bool isPlayersHolder = true) : _isPlayersHolder(isPlayersHolder) {}
    // The player's holder, never the opponent's.
    static Pet* Instance();
    bool IsPlayersHolder() const { return _isPlayersHolder; }

    StatMonitor m_socketStatMonitor{UnitType::Pet};

    const UnitInfo* CurUnitInfo() const { return _curUnitInfo; }
    Root_CharSkin* CurInstantiatedSkin() const { return _curInstantiatedSkin.Get(); }

    // Shows that pet; a skin the pet table does not hold, or the pet already
    // shown, changes nothing.
    void ChangePet(CharSkinName theSkinNameToChange, bool isPlayerPet);
    void DestroyPetSkinInstance();
    // The shown pet's number, 0 when none.
    std::int32_t GetPetSkinCode() const;
    SocketHandler* GetSocketHandlerIfInited() const;

private:
    bool _isPlayersHolder;
    const UnitInfo* _curUnitInfo = nullptr;
    Ref<Root_CharSkin> _curInstantiatedSkin;
};

}  // namespace ew
