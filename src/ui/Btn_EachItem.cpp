/*
 * Builds a row of the item menu and ties it to the matching item in the stock. The prefab builder
 * creates the widgets and hands their pointers to the row, and Awake then fetches the item and
 * registers the row with it. Presses act on the item through Use, EndUse and Add, and the refresh
 * methods redraw the row from the item's own state. The press handlers do not redraw anything
 * themselves, so that is left to calls through the menu entry. Without an item both buttons are
 * disabled and the handlers return at once.
 */
#include "ui/Btn_EachItem.h"

#include <fmt/format.h>

#include "core/Sound.h"
#include "data/AudioDB.h"
#include "economy/ItemStats.h"
#include "economy/Mng_Item.h"
#include "economy/UserProperty.h"
#include "platform/Audio.h"
#include "platform/Trace.h"
#include "platform/UI.h"
#include "ui/ItemAutoUseSwitch.h"
#include "platform/UIBuild.h"

namespace ew {

namespace {
constexpr Vec2 kRowSize{1060, 82};
constexpr Color kRow{246, 244, 238, 240};
constexpr Color kUse{64, 112, 190, 255};
constexpr Color kBuy{122, 58, 30, 255};
constexpr Color kInk{40, 36, 48, 255};

// Turns a position in row units into a fraction of the row: At(530, 41) gives {0.5, 0.5}, the
// centre of a 1060 by 82 row.
Vec2 At(float x, float y) { return {x / kRowSize.x, y / kRowSize.y}; }

bool HasQuickButton(ItemName n) {
    return n == ItemName::Berserker || n == ItemName::Bster_AutoAttack || n == ItemName::Bster_2_Coin;
}
}  // namespace

Prefab Btn_EachItem::MakePrefab(ItemName item) {
    // The item is captured by value because the builder can run after MakePrefab has returned.
    return {fmt::format("Btn_EachItem_{}", ToString(item)), [item](GameObject& root) {
                auto& bg = root.AddComponent<UIImage>();
                bg.color = kRow;
                bg.cornerRadius = 14;
                bg.sizeDelta = kRowSize;
                bg.raycastTarget = true;
                Parts p;
                auto& iconBack = uibuild::Image(root, "IconBack", {226, 222, 212, 255}, At(52, 41), {70, 70});
                iconBack.cornerRadius = 37;
                p.icon = &uibuild::Image(root, "Icon", Color::White(), At(52, 41), {56, 56});
                p.head = &uibuild::Text(root, "TxtHead", "", 28, At(185, 58), {190, 36}, kInk);
                p.qty = &uibuild::Text(root, "TxtQty", "", 19, At(185, 22), {190, 44}, {110, 80, 60, 255});
                p.desc = &uibuild::Text(root, "TxtEffectDesc", "", 21, At(470, 41), {370, 80}, kInk);
                p.desc->alignment = UIText::Align::MiddleLeft;
                if (HasQuickButton(item)) {
                    auto sw = uibuild::Button(root, "BtnAutoUseSwitch", "", At(742, 41), {126, 56}, Color::White(), 20);
                    sw.image->cornerRadius = 28;
                    sw.caption->color = kInk;
                    auto& s = sw.button->gameObject().AddComponent<ItemAutoUseSwitch>(item, sw.button, sw.image, sw.caption);
                    // The listener holds a reference, so the switch must live as long as the
                    // button can be pressed; it sits on the button's own object.
                    sw.button->AddListener([&s] { s.OnPressed_Btn(); });
                }
                auto buy = uibuild::Button(root, "BtnPurchase", "구매", At(888, 41), {146, 64}, kBuy, 24);
                buy.caption->sizeDelta = {146, 30};
                buy.caption->anchoredPosition = {0, 15};
                // The price belongs to the buy button, so its position is given directly as a
                // fraction; At would divide by the row's size.
                p.price = &uibuild::Text(buy.button->gameObject(), "TxtPrice", "", 22, {0.5f, 0.3f}, {146, 28},
                                         {255, 214, 120, 255});
                p.buy = buy.button;
                auto use = uibuild::Button(root, "BtnUseItem", "사용", At(1008, 41), {92, 64}, kUse, 26);
                p.use = use.button;
                p.useCaption = use.caption;
                auto& entry = root.AddComponent<Btn_EachItem>(item, p);
                buy.button->AddListener([&entry] { entry.OnPressed_Btn_PurcahseItem(); });
                use.button->AddListener([&entry] { entry.OnPressed_Btn_UseItem(); });
            }};
}

void Btn_EachItem::Awake() {
    auto* stock = Mng_Item::Instance();
    // A missing stock and an item the pool does not know end the same way: a null item and a row
    // that cannot be pressed.
    _theItem = stock ? stock->GetItemFromPool(itemType) : nullptr;
    if (!_theItem) {
        if (_p.use) _p.use->interactable = false;
        if (_p.buy) _p.buy->interactable = false;
        return;
    }
    // This registration lets the item reach the row when its quantity or effect changes.
    _theItem->menu_ThisItem = Ref<ItemMenuEntry>(this);
    if (_p.icon) {
        _p.icon->sprite = _theItem->_sprIcon.sprite;
        _p.icon->color = _theItem->_sprIcon.color;
    }
    if (_p.head) _p.head->SetText(_theItem->_nameInKorean);
    if (_p.desc) _p.desc->SetText(_theItem->_effectDescription);
    if (_p.price) _p.price->SetText(fmt::format("{}루비", _theItem->price));
    RefreshMenuDescription();
    RefreshBtnInteractivity();
}

void Btn_EachItem::RefreshMenuDescription() {
    if (!_theItem) return;
    if (_p.qty) _p.qty->SetText(fmt::format("{}개\n보유중", _theItem->quantity));
    // The aids are switched rather than spent.
    if (_p.useCaption)
        _p.useCaption->SetText(!_theItem->isConsumable ? (_theItem->isUnderEffectNow ? "끄기" : "켜기")
                                                       : (_theItem->isUnderEffectNow ? "사용중" : "사용"));
}

void Btn_EachItem::RefreshBtnInteractivity() {
    if (!_theItem) return;
    // For an aid with quantity 0, usable is false even when the item is available. For a
    // consumable the quantity is not looked at here, so availability alone decides.
    const bool available = _theItem->IsThisAvailableToUseNow();
    // An aid not held has nothing to switch; one held cannot be bought twice.
    const bool usable = available && (_theItem->isConsumable || _theItem->quantity > 0);
    if (_p.use) _p.use->interactable = usable;
    if (_p.buy) _p.buy->interactable = _theItem->quantity < _theItem->MaxQuantity();
    if (ItemQuickButton* quick = _theItem->theQuickBtn.Get()) quick->SetBtnInteractivity(available);
}

void Btn_EachItem::OnEffectRemoved() {
    RefreshMenuDescription();
    RefreshBtnInteractivity();
}

void Btn_EachItem::OnPressed_Btn_UseItem() {
    if (!_theItem) return;
    // Only a switched item that is on gets turned off; a consumable goes to Use even while its
    // effect runs.
    if (!_theItem->isConsumable && _theItem->isUnderEffectNow)
        _theItem->EndUse();
    else
        _theItem->Use();
}

void Btn_EachItem::OnPressed_Btn_PurcahseItem() {
    if (!_theItem) return;
    // The limit is checked again here, before payment, because the button's flag is only as fresh
    // as the last refresh. With a maximum of 1 and 1 held, the press ends without touching the
    // jewels.
    if (_theItem->quantity >= _theItem->MaxQuantity()) {
        Trace::Msg("{} is held already", _theItem->_nameInKorean);
        return;
    }
    auto* wallet = UserProperty::Instance();
    // The wallet opens the not-enough-jewel board itself.
    if (!wallet || !wallet->TrySpendJewel(_theItem->price)) {
        Trace::Msg(kNoJewelLog);
        return;
    }
    // Reached only after the jewels are spent, so a refused payment leaves the purchase count and
    // the quantity as they were.
    sound::PlayOnce(game(), AudioDB::Instance().purchase);
    ++game().Singleton<ItemStats>().bought;
    _theItem->Add(1);
}

}  // namespace ew
