#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "data/DropChance.h"
#include "data/Socket.h"
#include "platform/Object.h"

namespace ew {

class StatMonitor;

// The special effects a shown skin carries. Its initialisation for a role
// turns them into stat bonuses, and for the player also into drop chances,
// potion enchants and the player's flags; afterwards it answers which
// effects the skin has.
class SocketHandler : public Component {
public:
    explicit SocketHandler(std::vector<Socket> sockets) : _mySockets(std::move(sockets)) {}

    bool IsInited = false;
    StatMonitor* R_socketMonitor = nullptr;

    bool TryGetEffectFigure(SocketEffect effect, int& figure) const;
    bool HasThisEffect(SocketEffect effect) const;
    const std::vector<Socket>& Sockets() const { return _mySockets; }

    // The coins of one drop after this skin's coin effects; unchanged while
    // the handler is not initialised.
    std::int64_t GetCoinAmountBySocket(std::int64_t coinNumToApply) const;
    // Zeros until the handler is initialised as the player's skin or pet.
    const DropChance& AdditionalDropChanceTable() const { return _additionalDropChanceTable; }

    std::string CreateSocketDesc() const { return CreateSocketDesc(_mySockets); }
    // Also for a card whose skin is not shown.
    static std::string CreateSocketDesc(const std::vector<Socket>& sockets);

    void InitAsPlayer(StatMonitor& playerSocketMonitor);
    void InitAsPlayerPet(StatMonitor& petSocketMonitor);
    void InitAsPvpEnemy(StatMonitor& pvpSocketMonitor);
    void InitAsEnemyPet(StatMonitor& pvpPetSocketMonitor);

    DropChance CreateDropChanceTable() const;
    void AssignSocketStatMonitor();

    // The skin writes the skin's side of each item enchant and player flag;
    // the pet's handler overrides these to write the pet's side.
    virtual bool PowerAllItemsUp();
    virtual void PowerEachItemUp();
    virtual void SetEyeOfHolmes();
    virtual void SetPickPocket();

protected:
    enum class Side { Skin, Pet };
    bool PowerAllItemsUpFor(Side side);
    void PowerEachItemUpFor(Side side);
    // Sets one potion's enchant request of that side and lets the item re-evaluate.
    static void RequestEnchant(ItemName potion, Side side, bool requested);

private:
    void InitWithoutPlayerEffects(StatMonitor& monitor);

    std::vector<Socket> _mySockets;
    DropChance _additionalDropChanceTable;
};

}  // namespace ew
