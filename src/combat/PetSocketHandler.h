#pragma once
#include "combat/SocketHandler.h"

namespace ew {

// A pet's sockets: the same effects, written to the pet's side of each item
// enchant and player flag, so that changing the skin leaves the pet's alone.
class PetSocketHandler : public SocketHandler {
public:
    using SocketHandler::SocketHandler;

    bool PowerAllItemsUp() override { return PowerAllItemsUpFor(Side::Pet); }
    void PowerEachItemUp() override { PowerEachItemUpFor(Side::Pet); }
    void SetEyeOfHolmes() override;
    void SetPickPocket() override;
};

}  // namespace ew
