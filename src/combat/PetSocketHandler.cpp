/*
 * Copies whether the pet's sockets hold an effect into the player's pet-side flags; a pet without
 * the effect clears the flag.
 */
#include "combat/PetSocketHandler.h"

#include "combat/Player.h"

namespace ew {

void PetSocketHandler::SetEyeOfHolmes() {
    if (auto* player = Player::Instance()) player->IsUnderEyeOfHomesByPet = HasThisEffect(SocketEffect::EyeOfHolmes);
}

void PetSocketHandler::SetPickPocket() {
    if (auto* player = Player::Instance()) player->IsUnderPickPocketByPet = HasThisEffect(SocketEffect::PickPocket);
}

}  // namespace ew
