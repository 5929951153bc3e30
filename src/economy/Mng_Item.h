#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <array>
#include <cstdint>

#include "core/IObserver.h"
#include "data/Enums.h"
#include "platform/Object.h"

namespace ew {

class Container_SaveData;

// One item of the item pool, as the firing and drop rules see it.
struct Item {
    ItemName id = ItemName::Unknown;
    bool isConsumable = true;
    int price = 0;  // in jewels
    bool isUnderEffectNow = false;
    float effectFigure = 0;  // for AutoTouch and Bster_AutoAttack: seconds between their breaths
    int quantity = 0;
};

// The item stock, read from the authored item table. Items cannot be used yet,
// so none is ever in effect; the stock only counts what the player holds.
class Mng_Item : public Component, public IObserver<Container_SaveData> {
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
    Item* GetItem(ItemName id);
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
