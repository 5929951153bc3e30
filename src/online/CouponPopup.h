#pragma once
#include <string>
#include <vector>

#include "core/IObserver.h"
#include "online/Setting.h"
#include "platform/Game.h"
#include "platform/UI.h"

namespace ew {

class Container_SaveData;

// The coupon dialog: the player types a code from the operators' setting and
// gets its reward through the reward board. The last codes redeemed travel in
// the save, so a code is not paid twice while it is remembered.
class CouponPopup : public Component, public IObserver<>, public IObserver<Container_SaveData> {
public:
    static constexpr const char* kTextObsolete = "게임 업데이트 필요!";
    static constexpr const char* kTextNetworkError = "네트워크 오류";
    static constexpr const char* kTextUnusable = "사용할 수 없는 쿠폰 코드입니다.";
    static constexpr const char* kTextAlreadyUsed = "이미 보상을 받았습니다";
    static constexpr const char* kTextMinLevel = "최소레벨 {}가 필요!";
    static constexpr const char* kTextUnknownUser = "확인되지 않은 유저";
    static constexpr const char* kTextWrongCode = "쿠폰 코드가 맞지 않습니다.";
    static constexpr const char* kRewardTitle = "쿠폰 상품 지급";
    static constexpr int kSoulPiecesPerCoupon = 10;
    // Above this many remembered codes, each start forgets the oldest one.
    static constexpr std::size_t kUsedCodesKept = 5;

    static CouponPopup* Instance();

    void Awake() override;

    void ActivateOneBtnBoard();
    void OnPressed_BtnOK();
    // Checks and redeems a code; the daily-coupon button calls it with the
    // daily coupon's code without opening the dialog.
    void CheckUserInputedCouponCode(std::string trimmedUserInput);
    // The free-jewel menu's one-tap daily coupon: fetches the setting again
    // after a failed fetch (this press still sees the failure, as the dialog's
    // button does) and redeems the daily code.
    void RedeemDailyCoupon();
    void DeactivateBoard();
    bool IsCouponCodeUsedBefore(const std::string& code) const;
    void RemoveCouponNumbers();
    void RewardCoupon(const Coupon& coupon);

    void OnNotify(ObservableState state) override;
    void OnNotify(Container_SaveData& containerToSave, ObservableState state) override;

    bool IsThisBoardActivated() const { return _isThisBoardActivated; }
    int TimesOpened() const { return _timesOpened; }
    int CouponsRedeemed() const { return _couponsRedeemed; }
    const std::vector<std::string>& UsedCouponNumbers() const { return _usedCouponNumbers; }
    UIInputField* InputField() const { return _m_inputField; }
    UIButton* OKButton() const { return _btn_OK; }
    UIButton* CloseButton() const { return _btn_Close; }
    GameObject* Board() const { return _go_board; }

private:
    void BuildBoard();
    void Refuse(const std::string& text);
    void Redeem(const Coupon& coupon, const std::string& code, const char* log);

    GameObject* _go_board = nullptr;
    UIInputField* _m_inputField = nullptr;
    UIText* _txt_placeholder = nullptr;
    UIButton* _btn_OK = nullptr;
    UIButton* _btn_Close = nullptr;
    std::vector<std::string> _usedCouponNumbers;
    bool _isThisBoardActivated = false;
    int _timesOpened = 0;
    int _couponsRedeemed = 0;
};

}  // namespace ew
