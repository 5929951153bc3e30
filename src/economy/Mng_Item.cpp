#include "economy/Mng_Item.h"

#include <algorithm>
#include <limits>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/ObserverLocator.h"
#include "platform/Assets.h"
#include "platform/Game.h"
#include "platform/Trace.h"
#include "savedata/Container_SaveData.h"

namespace ew {

std::optional<std::vector<Item>> Mng_Item::ParseItemTable(std::string_view text, std::string* error) {
    auto fail = [&](const std::string& where, const std::string& what) -> std::optional<std::vector<Item>> {
        if (error) *error = fmt::format("assets/{}: {}{}", kAsset, where.empty() ? "" : where + ": ", what);
        return std::nullopt;
    };
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("items") || !root["items"].is_array())
        return fail("", "expected an object with an \"items\" array");
    std::vector<Item> out;
    std::set<ItemName> seen;
    int index = 0;
    for (const auto& rec : root["items"]) {
        const std::string where = fmt::format("items[{}]", index++);
        if (!rec.is_object()) return fail(where, "not an object");
        Item item;
        if (!rec.contains("id") || !rec["id"].is_string() || !FromString(rec["id"].get<std::string>(), item.id) ||
            item.id == ItemName::Unknown)
            return fail(where, "id: not an item name");
        if (!seen.insert(item.id).second) return fail(where, "id: second record of " + rec["id"].get<std::string>());
        if (!rec.contains("consumable") || !rec["consumable"].is_boolean()) return fail(where, "consumable: missing");
        item.isConsumable = rec["consumable"].get<bool>();
        if (!rec.contains("price") || !rec["price"].is_number_integer() || rec["price"].get<long long>() < 0 ||
            rec["price"].get<long long>() > std::numeric_limits<int>::max())
            return fail(where, "price: not a whole number of jewels");
        item.price = rec["price"].get<int>();
        if (!rec.contains("effectFigure") || !rec["effectFigure"].is_number() || rec["effectFigure"].get<double>() < 0)
            return fail(where, "effectFigure: missing or negative");
        item.effectFigure = rec["effectFigure"].get<float>();
        out.push_back(item);
    }
    return out;
}

Mng_Item::Mng_Item() {
    std::string error;
    auto text = FindAsset(kAsset);
    auto items = text ? ParseItemTable(*text, &error) : std::nullopt;
    if (!text) error = fmt::format("assets/{}: file is missing", kAsset);
    if (items)
        _items = std::move(*items);
    else
        Trace::Warning("item table refused, no item can be held: {}", error);
}

Mng_Item* Mng_Item::Instance() { return InstanceOf<Mng_Item>(); }

void Mng_Item::Awake() { ObserverLocator::Instance().Save_Load_RequestMonitor().RegisterAsObserver(this); }

void Mng_Item::OnNotify(Container_SaveData& record, ObservableState state) {
    if (state != ObservableState::SaveRequest) {
        Trace::Warning("soemthing wrong");
        return;
    }
    std::vector<std::array<std::int32_t, 2>> rows;
    for (const auto& i : _items) rows.push_back({static_cast<std::int32_t>(i.id), i.quantity});
    record.items = std::move(rows);
}

void Mng_Item::LoadItemStockData(const std::vector<std::array<std::int32_t, 2>>& rows) {
    for (const auto& row : rows) {
        Item* item = GetItem(static_cast<ItemName>(row[0]));
        if (!item) {
            Trace::Warning("saved stock of item {} skipped: not in the item table", row[0]);
            continue;
        }
        item->quantity = row[1] > 0 ? row[1] : 0;
    }
}

void Mng_Item::ResetStock() {
    for (auto& i : _items) {
        i.quantity = 0;
        i.isUnderEffectNow = false;
    }
}

Item* Mng_Item::GetItem(ItemName id) {
    for (auto& i : _items)
        if (i.id == id) return &i;
    return nullptr;
}

void Mng_Item::AddItem(ItemName id, int n) {
    Item* item = GetItem(id);
    if (!item || n < 0) {
        Trace::Warning("{} of item {} refused", n, ToString(id));
        return;
    }
    item->quantity = n > std::numeric_limits<int>::max() - item->quantity ? std::numeric_limits<int>::max()
                                                                         : item->quantity + n;
}

int Mng_Item::Quantity(ItemName id) const {
    for (const auto& i : _items)
        if (i.id == id) return i.quantity;
    return 0;
}

ItemName Mng_Item::GetRandomItemNameForDrop() {
    // The redraw below ends only if some item is consumable.
    if (std::none_of(_items.begin(), _items.end(), [](const Item& i) { return i.isConsumable; })) {
        Trace::Warning("no consumable item to drop");
        return ItemName::Unknown;
    }
    for (;;) {
        const Item& i = _items[static_cast<std::size_t>(game().random().Range(0, static_cast<int>(_items.size())))];
        if (!i.isConsumable) continue;
        Trace::Msg("I just made random item named {}", ToString(i.id));
        return i.id;
    }
}

}  // namespace ew
