/*
 * Builds the item pool from an authored JSON table, then serves lookups, stock changes and random
 * drops from it. ItemTableReader checks the records in order and gives back either a complete
 * table or nothing; the default constructor keeps the result, and a refused table leaves the pool
 * empty, so lookups find no item. Awake connects the stock to two notices: a save request copies
 * the quantities into the save record, and a change to the arena ends some effects. The pool is
 * not resized after construction, so item pointers handed out stay valid as long as this object
 * does.
 */
#include "economy/Mng_Item.h"

#include <algorithm>
#include <limits>
#include <set>

#include <fmt/format.h>

#include "combat/BattleState.h"
#include "combat/BerserkerHandler.h"
#include "core/ObserverLocator.h"
#include "data/AssetReader.h"
#include "economy/PermanentAid.h"
#include "economy/BsterItem.h"
#include "economy/TriggerItem.h"
#include "platform/Assets.h"
#include "platform/Game.h"
#include "platform/Trace.h"
#include "savedata/Container_SaveData.h"

namespace ew {

namespace {

constexpr std::string_view kIconLooks[] = {"potion", "hand", "sword"};

// Must name the same items that MakeKind builds as BsterItem: only for these does Read accept and
// read a duration.
bool IsBooster(ItemName n) {
    return n == ItemName::Bster_AutoAttack || n == ItemName::Bster_2_Coin || n == ItemName::Bster_5_AP;
}

// The name alone decides the class, so a new item needs a case here before it can appear in the
// table.
std::unique_ptr<Item> MakeKind(ItemName n) {
    switch (n) {
        case ItemName::Berserker: return std::make_unique<TriggerItem>();
        case ItemName::Bster_AutoAttack:
        case ItemName::Bster_2_Coin:
        case ItemName::Bster_5_AP: return std::make_unique<BsterItem>();
        case ItemName::AutoTouch: return std::make_unique<AutoTouch>();
        case ItemName::AutoHunt: return std::make_unique<AutoHunt>();
        default: return nullptr;
    }
}

class ItemTableReader : AssetReader {
public:
    explicit ItemTableReader(std::string* error) : AssetReader(error) { SetFile(Mng_Item::kAsset); }

    // The first failure ends the whole read, so a caller gets a partial table in no case. Records
    // keep their file order in the result.
    std::optional<Mng_Item::Table> Read(std::string_view text) {
        json root;
        if (!ParseObject(std::string(text), root) || !OnlyKeys(root, "", {"items"})) return std::nullopt;
        const json* list = Field(root, "", "items");
        if (!list) return std::nullopt;
        if (!list->is_array()) return Refuse("items", "must be a list");
        Mng_Item::Table out;
        std::set<ItemName> seen;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json& rec = (*list)[i];
            SetRecord(std::to_string(i));
            if (!rec.is_object()) return Refuse("", "must be an object");
            ItemName name = ItemName::Unknown;
            if (!Enum(rec, "", "name", name)) return std::nullopt;
            if (name == ItemName::Unknown) return Refuse("name", "'Unknown' is not an item");
            // Until the name is known, messages carry only the index; from here on they read like
            // "3 (Berserker)".
            SetRecord(fmt::format("{} ({})", i, ToString(name)));
            // Lookups stop at the first match, so a second record of the same name could not be
            // reached by name.
            if (!seen.insert(name).second) return Refuse("name", "is used by an earlier record");
            const bool booster = IsBooster(name);
            if (!(booster ? OnlyKeys(rec, "", {"name", "id", "nameKo", "desc", "consumable", "price", "effectFigure",
                                               "autoUse", "icon", "duration"})
                          : OnlyKeys(rec, "", {"name", "id", "nameKo", "desc", "consumable", "price", "effectFigure",
                                               "autoUse", "icon"})))
                return std::nullopt;
            std::unique_ptr<Item> item = MakeKind(name);
            item->id = name;
            if (!Num(rec, "", "id", item->_id, 1, std::numeric_limits<std::int32_t>::max())) return std::nullopt;
            // Saves and coupons name items by this number, and the saves written
            // so far used the ItemName number.
            if (item->_id != static_cast<int>(name))
                return Refuse("id", fmt::format("must be {}, the number saves already use for {}", static_cast<int>(name),
                                                ToString(name)));
            if (!Str(rec, "", "nameKo", item->_nameInKorean) || !Str(rec, "", "desc", item->_effectDescription) ||
                !Bool(rec, "", "consumable", item->isConsumable, true) ||
                !Num(rec, "", "price", item->price, 0, std::numeric_limits<int>::max()) ||
                !Num(rec, "", "effectFigure", item->effectFigure, 0, 1e9) ||
                !Bool(rec, "", "autoUse", item->_isAutoUseMember, false))
                return std::nullopt;
            if (item->_nameInKorean.empty()) return Refuse("nameKo", "must not be empty");
            if (booster && !Num(rec, "", "duration", item->_base_effectDur, 0, 86400, true, true)) return std::nullopt;
            if (!ReadIcon(rec, item->_sprIcon)) return std::nullopt;
            out.push_back(std::move(item));
        }
        return out;
    }

private:
    std::nullopt_t Refuse(const std::string& field, const std::string& what) {
        Fail(field, what);
        return std::nullopt;
    }

    // Fills the icon only after both parts pass: the look "potion" becomes the sprite
    // "item_potion", and the color is written straight into the icon.
    bool ReadIcon(const json& rec, ItemIcon& out) {
        const json* icon = Field(rec, "", "icon");
        if (!icon) return false;
        if (!icon->is_object()) return Fail("icon", "must be an object");
        std::string look;
        if (!OnlyKeys(*icon, "icon.", {"look", "color"}) || !Str(*icon, "icon.", "look", look)) return false;
        if (!Mng_Item::IsKnownIconLook(look)) return Fail("icon.look", fmt::format("'{}' is not a look the renderer knows", look));
        const json* color = Field(*icon, "icon.", "color");
        if (!color || !ColorValue(*color, "icon.color", out.color)) return false;
        out.sprite = "item_" + look;
        return true;
    }
};

}  // namespace

std::optional<Mng_Item::Table> Mng_Item::ParseItemTable(std::string_view text, std::string* error) {
    return ItemTableReader(error).Read(text);
}

bool Mng_Item::IsKnownIconLook(std::string_view look) {
    return std::find(std::begin(kIconLooks), std::end(kIconLooks), look) != std::end(kIconLooks);
}

Mng_Item::Mng_Item() {
    std::string error;
    auto text = FindAsset(kAsset);
    // Without a text the parser does not run and sets no error, so the next line supplies the
    // message for a missing file.
    auto items = text ? ParseItemTable(*text, &error) : std::nullopt;
    if (!text) error = fmt::format("assets/{}: file is missing", kAsset);
    if (items)
        _itemPool = std::move(*items);
    else
        Trace::Warning("item table refused, no item can be held: {}", error);
}

Mng_Item* Mng_Item::Instance() { return InstanceOf<Mng_Item>(); }

void Mng_Item::Awake() {
    auto& bus = ObserverLocator::Instance();
    bus.Save_Load_RequestMonitor().RegisterAsObserver(this);
    // The class has two IObserver bases, and the cast picks the one without a record. It is
    // registered for dungeon changes only.
    bus.ObserverMonitorGeneral().RegisterAsObserver(static_cast<IObserver<>*>(this), {ObservableState::DungeonChange});
}

void Mng_Item::OnNotify(Container_SaveData& record, ObservableState state) {
    if (state != ObservableState::SaveRequest) {
        Trace::Warning("soemthing wrong");
        return;
    }
    // Each item gets a row, even at quantity 0, so the saved list describes the whole table. An
    // item held 3 times under number 2 becomes [2, 3].
    std::vector<std::array<std::int32_t, 2>> rows;
    for (const auto& i : _itemPool) rows.push_back({static_cast<std::int32_t>(i->_id), i->quantity});
    record.items = std::move(rows);
}

void Mng_Item::OnNotify(ObservableState state) {
    if (state != ObservableState::DungeonChange) {
        Trace::Warning("something wrong");
        return;
    }
    // Outside a battle there may be no BattleState; then nothing is ended.
    if (auto* wave = BattleState::Instance(); wave && wave->CurDungeon() == DungeonName::Arena) EndEffectsForArena();
}

void Mng_Item::EndEffectsForArena() {
    // Off first: an effect that ends while automatic use is on is started again at once.
    SetAutoUseOn(false);
    // GetItem is used because a table may lack one of these, which needs no warning here. Items
    // that are not running are left alone.
    for (ItemName n : {ItemName::AutoTouch, ItemName::Bster_AutoAttack, ItemName::Bster_2_Coin})
        if (Item* item = GetItem(n); item && item->isUnderEffectNow) item->EndUse();
}

// The field is set before the notice goes out, so an observer that asks IsAutoUseOn sees the new
// value. Setting the same value again sends nothing.
void Mng_Item::SetAutoUseOn(bool on) {
    if (_isAutoUseOn == on) return;
    _isAutoUseOn = on;
    ObserverLocator::Instance().ObserverMonitorGeneral().NotifyObserver(ObservableState::ItemAutoUse);
}

// Sends the same notice as the switch, whether the switch is on or off, so observers of
// ItemAutoUse cannot tell the two changes apart from the state alone.
void Mng_Item::OnAutoUseMembershipChanged() {
    ObserverLocator::Instance().ObserverMonitorGeneral().NotifyObserver(ObservableState::ItemAutoUse);
}

// Items without a row keep the quantity they had; this does not clear the stock first. A negative
// saved quantity is loaded as 0, so the row [2, -3] gives 0.
void Mng_Item::LoadItemStockData(const std::vector<std::array<std::int32_t, 2>>& rows) {
    for (const auto& row : rows) {
        Item* item = GetItemFromPool(row[0]);
        if (!item) {
            Trace::Warning("saved stock of item {} skipped: not in the item table", row[0]);
            continue;
        }
        item->LoadQtyFromSavedData(row[1] > 0 ? row[1] : 0);
    }
}

// Automatic use goes off first for the same reason as in EndEffectsForArena. Running effects are
// then ended before their quantity drops to 0.
void Mng_Item::ResetStock() {
    SetAutoUseOn(false);
    for (auto& i : _itemPool) {
        if (i->isUnderEffectNow) i->EndUse();
        i->SetQuantity(0);
    }
}

// A linear search that returns null for a name not in the table. The pool keeps ownership, so
// callers must not delete the result.
Item* Mng_Item::GetItem(ItemName id) {
    for (auto& i : _itemPool)
        if (i->id == id) return i.get();
    return nullptr;
}

Item* Mng_Item::GetItemFromPool(ItemName id) {
    Item* item = GetItem(id);
    if (!item) Trace::Warning("wrong itemName : {}", ToString(id));
    return item;
}

// Unlike the overload that takes a name, this one gives no warning, so LoadItemStockData writes
// its own.
Item* Mng_Item::GetItemFromPool(int savedId) {
    for (auto& i : _itemPool)
        if (i->_id == savedId) return i.get();
    return nullptr;
}

ItemName Mng_Item::GetItemNameFromPool(int savedId) {
    Item* item = GetItemFromPool(savedId);
    return item ? item->id : ItemName::Unknown;
}

// A count of 0 passes the check and is handed to the item like any other.
void Mng_Item::AddItem(ItemName id, int n) {
    Item* item = GetItem(id);
    if (!item || n < 0) {
        Trace::Warning("{} of item {} refused", n, ToString(id));
        return;
    }
    item->Add(n);
}

int Mng_Item::Quantity(ItemName id) const {
    for (const auto& i : _itemPool)
        if (i->id == id) return i->quantity;
    return 0;
}

ItemName Mng_Item::GetRandomItemNameForDrop() {
    // The redraw below ends only if some item is consumable.
    if (std::none_of(_itemPool.begin(), _itemPool.end(), [](const auto& i) { return i->isConsumable; })) {
        Trace::Warning("no consumable item to drop");
        return ItemName::Unknown;
    }
    for (;;) {
        // Draws from the whole pool and tries again on an item that is not consumable, which keeps
        // the chances equal: with 4 consumable items among 6, a try succeeds 4 times in 6 and each
        // of the 4 ends up with one chance in 4. The number of random values used therefore varies
        // from call to call.
        const Item& i = *_itemPool[static_cast<std::size_t>(game().random().Range(0, static_cast<int>(_itemPool.size())))];
        if (!i.isConsumable) continue;
        Trace::Msg("I just made random item named {}", i._nameInKorean);
        return i.id;
    }
}

}  // namespace ew
