#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <array>
#include <cstdint>

#include "core/IObserver.h"
#include "data/Enums.h"
#include "data/ItemPool.h"
#include "platform/Object.h"

namespace ew {

class Container_SaveData;

// The item stock, read from the authored item table. Items cannot be used yet,
// so none is ever in effect; the stock only counts what the player holds.
class Mng_Item : public ItemPool, public IObserver<Container_SaveData> {
public:
    static constexpr const char* kAsset = "economy/items.json";
    static std::optional<std::vector<Item>> ParseItemTable(std::string_view text, std::string* error);

    Mng_Item();
    explicit Mng_Item(std::vector<Item> items) : _items(std::move(items)) {}
    static Mng_Item* Instance();
    void Awake() override;
    void OnNotify(Container_SaveData& record, ObservableState state) override;
    // Rows [item id, quantity]; rows naming an item outside the table are skipped.
    void LoadItemStockData(const std::vector<std::array<std::int32_t, 2>>& rows);
    void ResetStock();
    Item* GetItem(ItemName id) override;
    const std::vector<Item>& Items() const { return _items; }

    // Refused with a warning for an item outside the table or a negative count.
    void AddItem(ItemName id, int n);
    int Quantity(ItemName id) const;
    // Every consumable item equally likely; Unknown when the table has none.
    ItemName GetRandomItemNameForDrop();

private:
    std::vector<Item> _items;
};

}  // namespace ew
