/*
 * Offers the ways to get free rubies and passes each press to the service behind it: rewarded ads,
 * the community page or the coupon popup. The prefab wires the buttons, collects them in a Refs
 * and hands that to the component, which needs the pointers to repaint the two community buttons.
 * Those buttons are locked and recaptioned from the flags the community service keeps, both on a
 * refresh and right after a press. A missing service leaves the menu usable, with that press doing
 * nothing beyond a trace at most.
 */
#include "ui/FMenu_WatchADs.h"

#include "ads/Mng_Ads.h"
#include "ads/MyFaceBook.h"
#include "core/UILocator.h"
#include "online/CouponPopup.h"
#include "platform/Trace.h"
#include "platform/UI.h"
#include "ui/Btn_Galaxy.h"
#include "ui/FloatMenuFrame.h"
#include "ui/NoCallbackPopup.h"
#include "platform/UIBuild.h"

namespace ew {

namespace {
constexpr Vec2 kSize{900, 440};
constexpr Vec2 kBtn{260, 72};
// Column centres as fractions of the 900-wide panel: 171, 450 and 729. They are 279 apart, so the
// 260-wide buttons have gaps of 19 and the outer ones stay 41 from the edges.
constexpr float kCols[] = {0.19f, 0.5f, 0.81f};
constexpr Color kSocial{64, 110, 190, 255};
constexpr Color kCoupon{64, 150, 120, 255};

// Changes the first text found under the button. A null button is skipped, since a menu made by
// the default constructor has none.
void SetCaption(Btn_Galaxy* b, const char* caption) {
    if (!b) return;
    if (auto* text = b->gameObject().GetComponentInChildren<UIText>()) text->SetText(caption);
}
}  // namespace

Prefab FMenu_WatchADs::MakePrefab() {
    return {"FMenu_WatchADs", [](GameObject& root) {
                auto frame = floatmenu::Build(root, "무료 루비", kSize);
                GameObject& p = *frame.panel;
                // Wires a button to a member function and returns its address for Refs. The
                // component is created last, from those Refs, so the listener can't hold it and
                // looks it up on the root at each press. The root pointer and handler are copied
                // because the listener outlives this build.
                auto bind = [&root](Btn_Galaxy& b, void (FMenu_WatchADs::*handler)()) {
                    b.AddListener([r = &root, handler] {
                        if (auto* m = r->GetComponent<FMenu_WatchADs>()) (m->*handler)();
                    });
                    return &b;
                };
                Refs refs;
                refs.btnVideo = bind(floatmenu::MenuButton(p, "BtnVideo", "광고 보고 루비 받기", {0.5f, 0.70f}, {560, 96},
                                                           floatmenu::kAccent, 34),
                                     &FMenu_WatchADs::OnPressed_RequestVideoAd);
                uibuild::Text(p, "TxtVideo", "영상을 끝까지 보면 10~100 루비와 골드 또는 물약을 받습니다", 24,
                              {0.5f, 0.50f}, {840, 40}, floatmenu::kInk);
                refs.btnShare = bind(floatmenu::MenuButton(p, "BtnFBShare", kShareCaption, {kCols[0], 0.24f}, kBtn, kSocial, 24),
                                     &FMenu_WatchADs::OnPressed_BtnFBShare);
                refs.btnLike = bind(floatmenu::MenuButton(p, "BtnFBLike", kLikeCaption, {kCols[1], 0.24f}, kBtn, kSocial, 24),
                                    &FMenu_WatchADs::OnPressed_BtnFBLike);
                refs.btnDailyCoupon = bind(floatmenu::MenuButton(p, "BtnDailyCoupon", "오늘의 쿠폰", {kCols[2], 0.24f}, kBtn,
                                                                 kCoupon, 26),
                                           &FMenu_WatchADs::OnPressed_BtnDailyCoupon);
                root.AddComponent<FMenu_WatchADs>(refs);
            }};
}

FMenu_WatchADs* FMenu_WatchADs::Instance() { return InstanceOf<FMenu_WatchADs>(); }

// The phone build and the others show the same buttons here: there is one frame.
void FMenu_WatchADs::RefreshAllMenus() {
    auto* fb = MyFaceBook::Instance();
    // With no community service both rewards count as not taken, so the buttons stay enabled with
    // their offer captions.
    const bool shared = fb && fb->IsFBShared(), liked = fb && fb->IsFBLiked();
    if (_refs.btnShare) _refs.btnShare->SetInteractable(!shared);
    if (_refs.btnLike) _refs.btnLike->SetInteractable(!liked);
    SetCaption(_refs.btnShare, shared ? kTakenShareCaption : kShareCaption);
    SetCaption(_refs.btnLike, liked ? kTakenLikeCaption : kLikeCaption);
}

// A member wrapper, because the prefab's bind takes a pointer to a member function and
// RequestVideoAd is static.
void FMenu_WatchADs::OnPressed_RequestVideoAd() { RequestVideoAd(); }

void FMenu_WatchADs::RequestVideoAd() {
    auto* ads = Mng_Ads::Instance();
    if (!ads) {
        Trace::Msg("no rewarded ads in the scene");
        return;
    }
    // A tap that finds nothing to play says so, rather than doing nothing.
    if (ads->ShowVideoAd() == Mng_Ads::VideoRequest::NoVideo)
        if (auto* msg = UILocator::S_noCallbackPopup()) msg->ActivateBoard(kNoVideoText, false);
}

void FMenu_WatchADs::OnPressed_BtnFBShare() {
    if (auto* fb = MyFaceBook::Instance()) fb->RequestSharePost();
    // Reads the flags as they stand once the request returns, so a reward already recorded by then
    // locks the button at once.
    RefreshAllMenus();
}

void FMenu_WatchADs::OnPressed_BtnFBLike() {
    if (auto* fb = MyFaceBook::Instance()) fb->VisitVostrelFB();
    RefreshAllMenus();
}

void FMenu_WatchADs::OnPressed_BtnDailyCoupon() {
    auto* coupon = CouponPopup::Instance();
    if (!coupon) {
        Trace::Warning("There is no coupon popup");
        return;
    }
    // The dialog fetches a failed setting again and checks the day's code at
    // once, so this tap still answers from the setting it has now.
    coupon->RedeemDailyCoupon();
}

}  // namespace ew
