#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/IObserver.h"
#include "data/Enums.h"
#include "data/ItemPool.h"
#include "platform/Object.h"

namespace ew {

class Container_SaveData;

// The item stock: every item of the authored item table, what the player holds
// of each, the random item of a drop, and the automatic-use switch.
class Mng_Item : public ItemPool, public IObserver<Container_SaveData>, public IObserver<> {
public:
    static constexpr const char* kAsset = "economy/items.json";
    using Table = std::vector<std::unique_ptr<Item>>;
    // The kind of each item follows from its name; every failure names the record and field.
    static std::optional<Table> ParseItemTable(std::string_view text, std::string* error);
    // The looks the renderer draws an item icon with ("item_<look>").
    static bool IsKnownIconLook(std::string_view look);

    Mng_Item();
    explicit Mng_Item(Table items) : _itemPool(std::move(items)) {}
    static Mng_Item* Instance();
    void Awake() override;
    void OnNotify(Container_SaveData& record, ObservableState state) override;
    void OnNotify(ObservableState state) override;

    // Rows [item id, quantity]; rows naming an item outside the table are skipped.
    void LoadItemStockData(const std::vector<std::array<std::int32_t, 2>>& rows);
    void ResetStock();

    Item* GetItem(ItemName id) override;
    // As GetItem, with a warning for a name the table lacks.
    Item* GetItemFromPool(ItemName id);
    Item* GetItemFromPool(int savedId);
    bool IsValidItemID(int savedId) { return GetItemFromPool(savedId) != nullptr; }
    ItemName GetItemNameFromPool(int savedId);
    const Table& Items() const { return _itemPool; }

    // Refused with a warning for an item outside the table or a negative count.
    void AddItem(ItemName id, int n);
    int Quantity(ItemName id) const;
    // Every consumable item equally likely; Unknown when the table has none.
    ItemName GetRandomItemNameForDrop();

    // The automatic-use switch: while on, every registered potion is used
    // again as soon as it can be. Off at start; a change is announced as
    // ItemAutoUse.
    bool IsAutoUseOn() const { return _isAutoUseOn; }
    void SetAutoUseOn(bool on);
    void OnAutoUseMembershipChanged() override;

    // The arena is fought on the player's own strength: automatic use goes
    // off and the touching aid and the breath and coin boosters end there.
    void EndEffectsForArena();

private:
    Table _itemPool;
    bool _isAutoUseOn = false;
};

}  // namespace ew
