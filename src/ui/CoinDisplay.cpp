/*
 * Supplies the counter with the wallet's coins, or 0 while there is no wallet.
 */
#include "ui/CoinDisplay.h"

#include "economy/UserProperty.h"

namespace ew {

CoinDisplay* CoinDisplay::Instance() { return InstanceOf<CoinDisplay>(); }

std::int64_t CoinDisplay::Count() const {
    auto* up = UserProperty::Instance();
    return up ? up->NumCoin() : 0;
}

}  // namespace ew
