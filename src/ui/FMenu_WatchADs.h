#pragma once
#include "ui/A_FloatMenu.h"

namespace ew {

class Btn_Galaxy;
class UIText;

// The free-jewel menu: a rewarded video, the two one-time community rewards
// and the daily coupon.
class FMenu_WatchADs : public A_FloatMenu {
public:
    static constexpr const char* kNoVideoText = "지금은 볼 수 있는 광고가 없습니다.\n잠시 후 다시 시도해 주세요.";
    static constexpr const char* kShareCaption = "게시물 공유 +50 루비";
    static constexpr const char* kLikeCaption = "커뮤니티 방문 +50 루비";
    static constexpr const char* kTakenShareCaption = "공유 보상 받음";
    static constexpr const char* kTakenLikeCaption = "방문 보상 받음";

    struct Refs {
        Btn_Galaxy* btnVideo = nullptr;
        Btn_Galaxy* btnShare = nullptr;
        Btn_Galaxy* btnLike = nullptr;
        Btn_Galaxy* btnDailyCoupon = nullptr;
    };

    static Prefab MakePrefab();
    static FMenu_WatchADs* Instance();
    FMenu_WatchADs() { theBtmMenuType = FloatMenuType::WatchAds; }
    explicit FMenu_WatchADs(Refs refs) : _refs(refs) { theBtmMenuType = FloatMenuType::WatchAds; }

    // A rewarded video for any button that offers one (this menu's, the
    // not-enough-jewel board's): a request that finds none says so.
    static void RequestVideoAd();

    void RefreshAllMenus() override;
    void OnPressed_RequestVideoAd();
    void OnPressed_BtnFBShare();
    void OnPressed_BtnFBLike();
    void OnPressed_BtnDailyCoupon();

    Btn_Galaxy* VideoButton() const { return _refs.btnVideo; }
    Btn_Galaxy* ShareButton() const { return _refs.btnShare; }
    Btn_Galaxy* LikeButton() const { return _refs.btnLike; }
    Btn_Galaxy* DailyCouponButton() const { return _refs.btnDailyCoupon; }

private:
    Refs _refs;
};

}  // namespace ew
