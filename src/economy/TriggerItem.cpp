/*
 * Spends one potion to fill the berserker gauge, provided one is held and the mode is not running.
 * Both availability queries read that same mode through BerserkerOn.
 */
#include "economy/TriggerItem.h"

#include "combat/BerserkerHandler.h"
#include "core/ObserverLocator.h"
#include "economy/ItemStats.h"
#include "platform/Trace.h"

namespace ew {

namespace {
bool BerserkerOn() {
    BerserkerHandler* berserker = BerserkerHandler::Instance();
    return berserker && berserker->IsBerserkerOn();
}
}  // namespace

void TriggerItem::Use() {
    if (quantity <= 0 || !isConsumable) {
        Trace::Msg("No Item You have");
        return;
    }
    BerserkerHandler* berserker = BerserkerHandler::Instance();
    // A full gauge while the mode runs would only waste the potion.
    if (!berserker || berserker->IsBerserkerOn()) {
        Trace::Msg("the red potion waits until berserker mode is over");
        return;
    }
    // Reached only after the checks above, so a refused use costs no potion. The quantity is
    // lowered before observers are told.
    berserker->AddFullBerserkerPoint();
    SetQuantity(quantity - 1);
    ObserverLocator::Instance().AnyItemUseMonitor().NotifyObserver(1, ObservableState::AnyItemUse);
    ++Game::Current().Singleton<ItemStats>().used[id];
}

void TriggerItem::PowerUp() { isPoweredNow = enchantRequestedFromAvatar || enchantRequestedFromPet; }

bool TriggerItem::IsThisAvailableToUseNow() const { return quantity > 0 && !BerserkerOn(); }

// Stays true while the mode runs, even after the last potion is spent.
bool TriggerItem::IsAutoUseContinuable() const { return BerserkerOn() || (_isAutoUseMember && quantity > 0); }

}  // namespace ew
