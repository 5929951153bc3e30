/*
 * Draws one entry of a reward board as a picture, an optional badge and a text. Each kind of
 * reward picks its picture, colour and wording and passes them to Fill, which overwrites the old
 * content and shows the slot. The board then hides unused slots and calls ArrangeShown, which
 * depends on the shown state being settled.
 */
#include "ui/Slot_Reward.h"

#include <fmt/format.h>

#include <iterator>

#include "data/DBLocator.h"
#include "data/NumConversionUtil.h"
#include "data/UnitDB.h"
#include "economy/Mng_Item.h"
#include "platform/UIBuild.h"

namespace ew {

namespace {
constexpr Color kCoin{250, 204, 60, 255};
constexpr Color kJewel{230, 40, 80, 255};
constexpr Color kArenaCoin{150, 170, 200, 255};
constexpr Color kSoulPiece{190, 120, 255, 255};
constexpr Color kItem{120, 200, 255, 255};
constexpr Color kCount = Color::White();

// The pictures are named looks; without the tables (small tools) the names are the same.
std::string Picture(std::string (UnitDB::*name)() const, const char* fallback) {
    // The getter comes in as a pointer to member, so the check for the tables stands in one place
    // for each kind of picture.
    return DBLocator::Instance() ? (DBLocator::S_unitDB().*name)() : fallback;
}
}  // namespace

Slot_Reward& Slot_Reward::Build(GameObject& parent, std::string name) {
    auto& obj = uibuild::Child(parent, std::move(name));
    auto& frame = obj.AddComponent<UIElement>();
    frame.sizeDelta = kSize;
    uibuild::Image(obj, "Main", Color::White(), {0.5f, 0.62f}, {84, 84});
    uibuild::Image(obj, "Sub", Color::White(), {0.78f, 0.42f}, {40, 40});
    auto& num = uibuild::Text(obj, "Num", "", 28, {0.5f, 0.14f}, {kSize.x + 40, 40}, kCount);
    num.alignment = UIText::Align::MiddleCenter;
    // Added after the three children so that Awake can find them by name.
    auto& slot = obj.AddComponent<Slot_Reward>();
    slot.Hide();
    return slot;
}

void Slot_Reward::Awake() {
    // Room for "X " and the longest 64-bit number, 20 characters with its sign, so plain counts
    // never make the buffer grow.
    _countText.reserve(40);
    if (auto* m = gameObject().FindChild("Main")) _img_Main = m->GetComponent<UIImage>();
    if (auto* s = gameObject().FindChild("Sub")) _img_Sub = s->GetComponent<UIImage>();
    if (auto* n = gameObject().FindChild("Num")) _txt_Num = n->GetComponent<UIText>();
}

// Offsets are measured from the middle of the shown slots, and hidden ones leave no gap. At
// spacing 145, three slots stand at -145, 0 and 145, two at -72.5 and 72.5. The pointers must not
// be null.
void Slot_Reward::ArrangeShown(std::span<Slot_Reward* const> slots, Vec2 centre, float spacing) {
    int shown = 0;
    for (auto* s : slots) shown += s->IsShown();
    int i = 0;
    for (auto* s : slots) {
        if (!s->IsShown()) continue;
        auto* frame = s->gameObject().GetComponent<UIElement>();
        if (!frame) continue;
        frame->SetAnchor(centre);
        frame->anchoredPosition = {(static_cast<float>(i) - static_cast<float>(shown - 1) / 2.0f) * spacing, 0};
        ++i;
    }
}

// The returned view points into the slot's own buffer and holds until the next call, so it has to
// be used at once, as the callers do by passing it straight to Fill. A count of 12 in the long
// form gives "X 12".
std::string_view Slot_Reward::CountText(std::int64_t n, bool shortForm) {
    _countText.assign("X ");
    if (shortForm)
        NumConversionUtil::AppendShortString(_countText, n);
    else
        fmt::format_to(std::back_inserter(_countText), "{}", n);
    return _countText;
}

void Slot_Reward::Fill(const std::string& mainSprite, Color mainColor, std::string_view text, bool withSub) {
    if (_img_Main) {
        _img_Main->sprite = mainSprite;
        _img_Main->color = mainColor;
    }
    if (_img_Sub) {
        // The badge picture is set even when it stays hidden; `withSub` decides the visibility,
        // which also clears a badge left from an earlier reward.
        _img_Sub->sprite = Picture(&UnitDB::SoulPiece, "icon_soulpiece");
        _img_Sub->color = kSoulPiece;
        _img_Sub->gameObject().SetActive(withSub);
    }
    if (_txt_Num) _txt_Num->SetText(text);
    gameObject().SetActive(true);
}

void Slot_Reward::CreateCoinSlot(std::int64_t num_Coin) {
    Fill(Picture(&UnitDB::Coin, "icon_coin"), kCoin, CountText(num_Coin, true), false);
}

void Slot_Reward::CreateArenaCoinSlot(std::int64_t num_arenaCoin) {
    Fill(Picture(&UnitDB::ArenaCoin, "icon_arenacoin"), kArenaCoin,
         CountText(num_arenaCoin, true), false);
}

void Slot_Reward::CreateJewelSlot(std::int64_t num_Jewel) {
    // Jewels are written with all their digits, whereas coins and arena coins use the short form.
    Fill(Picture(&UnitDB::Jewel, "icon_jewel"), kJewel, CountText(num_Jewel, false), false);
}

// The head of the dragon or pet the piece belongs to, under the soul-piece
// badge; a piece of no named unit is the plain soul piece.
void Slot_Reward::CreateSoulPieceSlot(CharSkinName skinName) {
    const std::string_view text("<color=yellow>영혼조각!!</color>");
    if (skinName == CharSkinName::Unknown) {
        Fill(Picture(&UnitDB::SoulPiece, "icon_soulpiece"), kSoulPiece, text, false);
        return;
    }
    // HeadIcon is static, so this path needs no fallback for absent tables.
    Fill(UnitDB::HeadIcon(skinName), Color::White(), text, true);
}

void Slot_Reward::CreateItemSlot(ItemName droppedItemName, int numItem) {
    // Leaves the slot exactly as it was, shown or hidden, so callers should not count on it
    // appearing.
    if (droppedItemName == ItemName::Unknown) return;
    const Item* item = Mng_Item::Instance() ? Mng_Item::Instance()->GetItem(droppedItemName) : nullptr;
    // An item the manager does not know, or a game without the manager, still gets a slot with the
    // generic picture and its count.
    Fill(item ? item->_sprIcon.sprite : "icon_item", item ? item->_sprIcon.color : kItem, CountText(numItem, false),
         false);
}

void Slot_Reward::Hide() { gameObject().SetActive(false); }

}  // namespace ew
