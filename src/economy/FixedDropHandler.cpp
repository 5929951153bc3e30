/*
 * Finds the dead unit's chance row, then lets a single roll choose coins, jewels, an item or
 * nothing.
 */
#include "economy/FixedDropHandler.h"

#include "economy/Mng_Drop.h"
#include "platform/Random.h"
#include "platform/Trace.h"

namespace ew {

void FixedDropHandler::MakeDrop(DropResult& result, Mng_Drop& drop, Random& random) const {
    const DropChance* row = nullptr;
    // Of two rows for one type, the later wins.
    for (const auto& r : _arr_DropChance_Default)
        if (r.theUnitType == result.theUnitTypeOfDead) row = &r;
    if (!row) {
        Trace::Warning("no fixed drop row for unit type {}: nothing extra dropped", ToString(result.theUnitTypeOfDead));
        return;
    }
    // Chances are percentages laid end to end: with 50, 10 and 5, a roll of 55 gives jewels, 70
    // nothing.
    const float r = random.Range(0.0f, 100.0f);
    if (r < row->chance_Coin)
        drop.AddCoinAmount(result);
    else if (r < row->chance_Coin + row->chance_Jewel)
        result.num_Jewel += drop.CalcJewelDropAmount(result);
    else if (r < row->chance_Coin + row->chance_Jewel + row->chance_Item)
        drop.AddRandomItem(result);
}

}  // namespace ew
