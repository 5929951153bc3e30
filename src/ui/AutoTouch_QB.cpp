/*
 * Builds the two aid buttons from one template and runs their toggle. A press starts or ends the
 * item's effect, then the look is drawn from the item's own state, so the button holds no on/off
 * flag that could disagree with it. The hunting button adds one step to the shared refresh, hiding
 * itself when none is held.
 */
#include "ui/AutoTouch_QB.h"

#include "economy/Mng_Item.h"
#include "platform/UI.h"
#include "ui/AutoHunt_QB.h"
#include "ui/Btn_Galaxy.h"
#include "platform/UIBuild.h"

namespace ew {

namespace {
constexpr float kSide = RoundButtonLook::kSide;
constexpr Color kRingOff = RoundButtonLook::kRingOff;
constexpr Color kRingOn = RoundButtonLook::kRingOn;

// The aids' buttons share one look: a round button, the aid's icon, a ring
// while it runs and a caption saying whether it is on.
template <typename QB>
Prefab AidPrefab(const char* name, ItemName item) {
    return {name, [item](GameObject& root) {
                // The button's own picture is its ring: gold while the aid runs.
                const auto parts = RoundButtonLook::Build(root, kRingOff, BtnName::Unknown);
                UIImage& ring = *parts.disc;
                Btn_Galaxy& btn = *parts.btn;
                auto& back = uibuild::Image(root, "ImgBack", {48, 42, 60, 255}, {0.5f, 0.5f}, {kSide - 12, kSide - 12});
                // Being 12 smaller than kSide leaves 6 on each side for the ring to show, and a
                // radius of half the side makes the square a circle.
                back.cornerRadius = (kSide - 12) / 2;
                auto& icon = RoundButtonLook::ItemIcon(root, item, {0.5f, 0.58f}, 50);
                auto& state = uibuild::Text(root, "TxtState", "", 20, {0.5f, 0.17f}, {84, 26}, Color::White());
                state.outline = true;
                // These buttons have no gauge, hence the null; the state caption goes in where a
                // quick button takes its quantity text.
                auto& quick = root.AddComponent<QB>(&btn, nullptr, &icon, &state, &ring);
                btn.AddListener([&quick] { quick.OnPressed_Btn_UseItem(); });
            }};
}
}  // namespace

Prefab AutoTouch_QB::MakePrefab() { return AidPrefab<AutoTouch_QB>("QBtn_AutoTouch", ItemName::AutoTouch); }
Prefab AutoHunt_QB::MakePrefab() { return AidPrefab<AutoHunt_QB>("QBtn_AutoHunt", ItemName::AutoHunt); }

void AutoTouch_QB::OnPressed_Btn_UseItem() {
    if (!_m_Item) return;
    if (_m_Item->isUnderEffectNow)
        _m_Item->EndUse();
    else
        _m_Item->Use();
    // Reads the flag again rather than assuming the press worked: if Use did not start the effect,
    // the caption stays OFF.
    RefreshLook();
}

void AutoTouch_QB::SetBtnInteractivity(bool interactable) {
    QuickBtn::SetBtnInteractivity(interactable && _m_Item && _m_Item->quantity > 0);
}

void AutoTouch_QB::RefreshLook() {
    const bool on = _m_Item && _m_Item->isUnderEffectNow;
    if (_img_outLine) _img_outLine->color = on ? kRingOn : kRingOff;
    if (_txt_Qty) _txt_Qty->SetText(on ? "ON" : "OFF");
}

void AutoHunt_QB::RefreshLook() {
    AutoTouch_QB::RefreshLook();
    // Works both ways: a quantity of 0 hides the whole button, and a refresh at 1 or more shows it
    // again.
    gameObject().SetActive(_m_Item && _m_Item->quantity > 0);
}

}  // namespace ew
