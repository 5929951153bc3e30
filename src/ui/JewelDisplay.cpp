/*
 * Supplies the counter display with the wallet's jewel count, or 0 without a wallet.
 */
#include "ui/JewelDisplay.h"

#include "economy/UserProperty.h"

namespace ew {

JewelDisplay* JewelDisplay::Instance() { return InstanceOf<JewelDisplay>(); }

std::int64_t JewelDisplay::Count() const {
    auto* up = UserProperty::Instance();
    return up ? up->NumJewel() : 0;
}

}  // namespace ew
