/*
 * Builds the round item buttons and ties each to its item in the pool. A touch goes from
 * Btn_Galaxy through the listener to OnPressed_Btn_UseItem, which uses the item if it is
 * available. In the other direction the item can reach its button through theQuickBtn, to set the
 * gauge or the interactivity. Automatic use touches the same button, so it follows the path of a
 * real press; it is tried on an ItemAutoUse notification and after each SetBtnInteractivity.
 */
#include "ui/QuickBtn.h"

#include <fmt/format.h>

#include "core/ObserverLocator.h"
#include "economy/Mng_Item.h"
#include "platform/Trace.h"
#include "platform/UI.h"
#include "ui/Btn_Galaxy.h"
#include "platform/UIBuild.h"

namespace ew {

namespace {
constexpr float kSide = RoundButtonLook::kSide;
constexpr Color kBack{48, 42, 60, 235};
constexpr Color kGauge{255, 255, 255, 120};
}  // namespace

RoundButtonLook::Parts RoundButtonLook::Build(GameObject& root, Color discColor, BtnName btnName) {
    Parts parts;
    parts.disc = &root.AddComponent<UIImage>();
    parts.disc->color = discColor;
    // Half the side turns the square into a circle: 84 / 2 gives a radius of 42.
    parts.disc->cornerRadius = kSide / 2;
    parts.disc->sizeDelta = {kSide, kSide};
    root.AddComponent<UIButton>().sizeDelta = {kSide, kSide};
    parts.btn = &root.AddComponent<Btn_Galaxy>(btnName);
    return parts;
}

UIImage& RoundButtonLook::ItemIcon(GameObject& root, ItemName item, Vec2 anchor, float side) {
    auto& icon = uibuild::Image(root, "Icon", Color::White(), anchor, {side, side});
    // Without the item pool or the item, the icon keeps the white it was made with and gets no
    // sprite.
    if (auto* stock = Mng_Item::Instance())
        if (const Item* it = stock->GetItem(item)) {
            icon.sprite = it->_sprIcon.sprite;
            icon.color = it->_sprIcon.color;
        }
    return icon;
}

Prefab QuickBtn::MakePrefab(ItemName item, BtnName btnName) {
    return {fmt::format("QBtn_{}", ToString(item)), [item, btnName](GameObject& root) {
                Btn_Galaxy& btn = *RoundButtonLook::Build(root, kBack, btnName).btn;
                // Sweeps round as the effect runs and is full again when it ends.
                auto& gauge = uibuild::Image(root, "ImgGauge", kGauge, {0.5f, 0.5f}, {kSide - 8, kSide - 8});
                // The same rule for the smaller gauge: 84 - 8 = 76 wide, so a radius of 38, which
                // leaves a rim of 4 around it.
                gauge.cornerRadius = (kSide - 8) / 2;
                gauge.fillMethod = UIImage::FillMethod::Radial;
                auto& icon = RoundButtonLook::ItemIcon(root, item, {0.5f, 0.54f}, 54);
                auto& qty = uibuild::Text(root, "TxtQty", "0", 24, {0.78f, 0.16f}, {60, 30}, Color::White());
                qty.outline = true;
                auto& quick = root.AddComponent<QuickBtn>(item, &btn, &gauge, &icon, &qty);
                btn.AddListener([&quick] { quick.OnPressed_Btn_UseItem(); });
            }};
}

void QuickBtn::Awake() {
    auto* stock = Mng_Item::Instance();
    _m_Item = stock ? stock->GetItemFromPool(_theItemName) : nullptr;
    // Registered even when no item was found: TriggerAutoUse checks _m_Item itself, so a
    // notification then does nothing.
    ObserverLocator::Instance().ObserverMonitorGeneral().RegisterAsObserver(this, {ObservableState::ItemAutoUse});
    if (!_m_Item) {
        if (_m_Btn) _m_Btn->SetInteractable(false);
        return;
    }
    _m_Item->theQuickBtn = Ref<ItemQuickButton>(this);
    if (_m_Btn) _m_Btn->SetInteractable(_m_Item->IsThisAvailableToUseNow());
    // For an item that is not consumable this overrides the line above: owning at least one is
    // enough, even if it can't be used at this moment.
    if (!_m_Item->isConsumable && _m_Btn) _m_Btn->SetInteractable(_m_Item->quantity > 0);
    RefreshLook();
}

void QuickBtn::OnNotify(ObservableState state) {
    if (state != ObservableState::ItemAutoUse) {
        Trace::Warning("something wrong");
        return;
    }
    TriggerAutoUse();
}

void QuickBtn::OnPressed_Btn_UseItem() {
    // Availability is asked again at the press, so a button enabled by quantity alone uses nothing
    // while the item is unavailable.
    if (_m_Item && _m_Item->IsThisAvailableToUseNow()) _m_Item->Use();
}

void QuickBtn::FillBtnDuringEffect(float fill) {
    if (_img_Btn) _img_Btn->SetFill(fill);
}

void QuickBtn::SetBtnInteractivity(bool interactable) {
    // Must come first: TriggerAutoUse gives up on a button that isn't interactable.
    if (_m_Btn) _m_Btn->SetInteractable(interactable);
    RefreshLook();
    TriggerAutoUse();
}

bool QuickBtn::Interactable() const { return _m_Btn && _m_Btn->Interactable(); }

// One press per trigger: a use that leaves the item usable (a red potion whose
// berserker mode has not started yet) must not drink the whole stock in one go.
void QuickBtn::TriggerAutoUse() {
    auto* stock = Mng_Item::Instance();
    if (_autoPressing || !stock || !stock->IsAutoUseOn() || !_m_Item || !_m_Item->IsAutoUseMember() || !Interactable())
        return;
    // Up while the touch runs, so a SetBtnInteractivity call made from inside it leaves the nested
    // TriggerAutoUse at once instead of pressing again.
    _autoPressing = true;
    // Needs no null check: Interactable() is already false without a button.
    _m_Btn->Touch();
    _autoPressing = false;
}

void QuickBtn::RefreshLook() {
    if (_txt_Qty && _m_Item) _txt_Qty->SetText(std::to_string(_m_Item->quantity));
}

}  // namespace ew
