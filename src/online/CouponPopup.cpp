/*
 * Takes a coupon code from the dialog or from the daily shortcut, checks it against the remote
 * setting and hands the reward to the reward board. Both ways in meet in
 * CheckUserInputedCouponCode, which ends either in Refuse, with a notice, or in Redeem, which pays
 * and remembers the code. The remembered codes are read from the loaded save in Awake, grow with
 * each redemption and go back into the save when a save is requested. Awake also builds the
 * widgets and registers the observers, so it has to run before the dialog is opened.
 */
#include "online/CouponPopup.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "core/EscapeKeyHandler.h"
#include "core/GameRequests.h"
#include "core/GameServicesIdentity.h"
#include "core/Mng_Game.h"
#include "core/ObserverLocator.h"
#include "core/UILocator.h"
#include "data/ItemPool.h"
#include "data/RewardBox.h"
#include "economy/UserProperty.h"
#include "online/RemoteSetting.h"
#include "platform/Trace.h"
#include "platform/UIBuild.h"
#include "savedata/Container_SaveData.h"

namespace ew {
namespace {

constexpr Color kDim{0, 0, 0, 150};
constexpr Color kPanel{250, 246, 236, 255};
constexpr Color kInk{44, 36, 60, 255};
constexpr Color kHint{150, 146, 156, 255};
constexpr Color kOk{214, 96, 48, 255};
constexpr Color kNo{120, 120, 130, 255};
constexpr Vec2 kPanelSize{640, 380};

// The remembered codes are written into the save without escapes, so a code
// with a quote, a backslash or a control character would break the save text;
// no real coupon has one.
bool BreaksSavedList(const std::string& code) {
    return std::any_of(code.begin(), code.end(), [](char ch) {
        // Where char is signed, a UTF-8 byte of Korean text such as 0xEA would be -22 and count as
        // a control character; as unsigned it is 234 and passes.
        const auto c = static_cast<unsigned char>(ch);
        return c == '"' || c == '\\' || c < 0x20 || c == 0x7f;
    });
}

}  // namespace

// The instance registered with the locator comes first; the general lookup serves when none is
// registered.
CouponPopup* CouponPopup::Instance() {
    if (auto* p = UILocator::S_couponPopup()) return p;
    return InstanceOf<CouponPopup>();
}

void CouponPopup::Awake() {
    BuildBoard();
    ObserverLocator& bus = ObserverLocator::Instance();
    // The class observes through two interfaces, one without a payload and one that receives the
    // save container; the cast picks the first for the general monitor.
    bus.ObserverMonitorGeneral().RegisterAsObserver(static_cast<IObserver<>*>(this),
                                                    {ObservableState::GameModeChange, ObservableState::BtnEscapeClicked});
    bus.Save_Load_RequestMonitor().RegisterAsObserver(this);

    Trace::Msg("---- used cooupon record -----");
    // Without a loaded save, or with one that has no such list, the record starts out empty.
    if (auto* mng = Mng_Game::Instance())
        if (const Container_SaveData* loaded = mng->ContainerLoaded(); loaded && loaded->usedCouponNumbers) {
            _usedCouponNumbers = *loaded->usedCouponNumbers;
            for (const auto& code : _usedCouponNumbers) Trace::Msg("used coupon record : {}", code);
        }
    RemoveCouponNumbers();
    for (const auto& code : _usedCouponNumbers) Trace::Msg("trimmed used coupon record : {}", code);
    Trace::Msg("---- end of used cooupon record -----");
}

void CouponPopup::BuildBoard() {
    GameObject& root = gameObject();
    // Over the battle and its menus, under the notices that answer the dialog.
    if (!root.GetComponent<UICanvas>()) root.AddComponent<UICanvas>().sortOrder = 99;
    if (!root.GetComponent<UIElement>()) root.AddComponent<UIElement>().StretchToParent();
    // Opening and closing switch the board, not the root, so this component's own object stays
    // active while the dialog is hidden.
    auto [board, panel] = uibuild::Modal(root, kDim, kPanel, kPanelSize);
    _go_board = board;
    GameObject& panelObj = *panel;

    uibuild::Text(panelObj, "Title", "쿠폰", 40, {0.5f, 0.86f}, {kPanelSize.x - 60, 60}, kInk);
    uibuild::Text(panelObj, "Guide", "쿠폰 코드를 입력한 후 확인을 눌러주세요.", 26, {0.5f, 0.69f}, {kPanelSize.x - 60, 50}, kInk);
    auto input = uibuild::InputField(panelObj, {0.5f, 0.48f}, {460, 70}, 40, "쿠폰 코드", 30, kHint);
    _m_inputField = input.field;
    _txt_placeholder = input.placeholder;
    // The text passed in is ignored, because the handler reads the field itself, as it does for
    // the button.
    _m_inputField->onEndEdit = [this](const std::string&) { OnPressed_BtnOK(); };
    _btn_OK = uibuild::Button(panelObj, "BtnOK", "확인", {0.32f, 0.17f}, {220, 76}, kOk, 30).button;
    _btn_OK->AddListener([this] { OnPressed_BtnOK(); });
    _btn_Close = uibuild::Button(panelObj, "BtnClose", "닫기", {0.68f, 0.17f}, {220, 76}, kNo, 30).button;
    _btn_Close->AddListener([this] { DeactivateBoard(); });
    _go_board->SetActive(false);
}

void CouponPopup::ActivateOneBtnBoard() {
    ++_timesOpened;
    _isThisBoardActivated = true;
    if (_go_board) _go_board->SetActive(true);
    if (_m_inputField) _m_inputField->SetFocused(true);
}

// Also runs while the dialog is closed, on a mode change or for the daily shortcut, hence the null
// tests. Emptying the field means the next opening starts without the last code.
void CouponPopup::DeactivateBoard() {
    if (_m_inputField) {
        _m_inputField->SetText("");
        _m_inputField->SetFocused(false);
    }
    if (_txt_placeholder) _txt_placeholder->gameObject().SetActive(true);
    if (_go_board) _go_board->SetActive(false);
    _isThisBoardActivated = false;
}

void CouponPopup::OnPressed_BtnOK() {
    // Enter in the field and the button both land here; only an open dialog redeems.
    if (!_isThisBoardActivated) return;
    // Each outcome of the check closes the dialog, so if Enter and the button both fire for one
    // entry, the second call stops at the test above.
    CheckUserInputedCouponCode(uibuild::TrimBlanks(_m_inputField ? _m_inputField->Text() : std::string()));
}

// Redeems the setting's daily code without the dialog being open. It goes through the same checks
// as a typed code, so the used and level rules hold here too.
void CouponPopup::RedeemDailyCoupon() {
    auto* rs = RemoteSetting::Instance();
    // After a failed fetch a new one is asked for, but the check below does not wait for it and
    // judges by the result as it stands.
    if (rs && rs->M_LoadResult() == RemoteSetting::LoadResult::Fail) rs->RequestRemoteSetting(12, 0.5f, 1);
    CheckUserInputedCouponCode(RemoteSetting::Current().dailyCoupon.code);
}

// Closes the dialog first, so the notice is raised with the board already hidden and the typed
// code gone.
void CouponPopup::Refuse(const std::string& text) {
    DeactivateBoard();
    if (!GameRequests::Of(game()).noticeBoard.Raise(text, false)) Trace::Msg("no notice board for : {}", text);
}

bool CouponPopup::IsCouponCodeUsedBefore(const std::string& code) const {
    return std::find(_usedCouponNumbers.begin(), _usedCouponNumbers.end(), code) != _usedCouponNumbers.end();
}

// New codes are added at the back, so the front one is the oldest. At most one goes per call: a
// list three over the limit is two over afterwards.
void CouponPopup::RemoveCouponNumbers() {
    if (_usedCouponNumbers.size() > kUsedCodesKept) _usedCouponNumbers.erase(_usedCouponNumbers.begin());
}

// Tests run from the general to the particular: the state of the setting, the form of the code,
// then the two coupons. A setting not loaded yet is not refused; the code is then compared with
// what Current() holds.
void CouponPopup::CheckUserInputedCouponCode(std::string input) {
    const auto* rs = RemoteSetting::Instance();
    const auto result = rs ? rs->M_LoadResult() : RemoteSetting::LoadResult::Not_Loaded_Yet;
    if (result == RemoteSetting::LoadResult::Obsolete) return Refuse(kTextObsolete);
    if (result == RemoteSetting::LoadResult::Fail) return Refuse(kTextNetworkError);
    // Refused before any comparison, so a coupon whose code in the setting is one of these values
    // cannot be redeemed.
    if (input.empty() || input == "0000" || input == "cs") return Refuse(kTextUnusable);
    if (IsCouponCodeUsedBefore(input)) return Refuse(kTextAlreadyUsed);
    // Has to come before Redeem, which adds the code to the list that goes into the save.
    if (BreaksSavedList(input)) {
        Trace::Warning("a coupon code with a quote, backslash or control character is refused");
        return Refuse(kTextWrongCode);
    }
    Trace::Msg("user input : {}", input);

    const Setting& setting = RemoteSetting::Current();
    // With nobody to answer, the level counts as 0 and only coupons without a minimum pass.
    const int level = GameRequests::Of(game()).growBodyLevel.Ask().value_or(0);
    // Returns true once it has already refused, so the caller just leaves. For a minimum of 50,
    // level 49 is refused and 50 passes.
    const auto levelTooLow = [&](const Coupon& c) {
        if (level >= c.minLvlToUse) return false;
        Refuse(fmt::format(kTextMinLevel, c.minLvlToUse));
        return true;
    };
    // The daily coupon is tried first: if both coupons carried the same code, the individual one
    // would not be reached.
    if (input == setting.dailyCoupon.code) {
        if (levelTooLow(setting.dailyCoupon)) return;
        Redeem(setting.dailyCoupon, input, "a user entered correct code.");
        return;
    }
    if (input == setting.individualCoupon.code) {
        const Coupon& coupon = setting.individualCoupon;
        if (levelTooLow(coupon)) return;
        const auto* id = game().FindSingleton<GameServicesIdentity>();
        const std::string alias = id ? id->alias : std::string();
        // Names are compared only when both are known, and the coupon's name need only occur
        // within the alias, in the same case: "fox" fits "redfox7", "Fox" does not.
        if (!alias.empty() && !coupon.userName.empty() && alias.find(coupon.userName) == std::string::npos)
            return Refuse(kTextUnknownUser);
        Redeem(coupon, input, "a user entered correct number.");
        return;
    }
    Trace::Msg("you entered wrong number");
    Refuse(kTextWrongCode);
}

// The coupon may refer into the live setting, while the code refers to the caller's own string and
// so stays valid if the setting is replaced during the reward.
void CouponPopup::Redeem(const Coupon& coupon, const std::string& code, const char* log) {
    Trace::Msg("{}", log);
    // A copy: the reward may run code that replaces the setting.
    const Coupon reward = coupon;
    DeactivateBoard();
    RewardCoupon(reward);
    _usedCouponNumbers.push_back(code);
    ++_couponsRedeemed;
}

void CouponPopup::RewardCoupon(const Coupon& coupon) {
    std::optional<RewardBox::ItemQties> items;
    // IDs and quantities pair up by index and the shorter list sets the end: three IDs with two
    // quantities give two pairs.
    const std::size_t n = std::min(coupon.itemIDs.size(), coupon.itemQties.size());
    auto* pool = ItemPool::Instance();
    for (std::size_t i = 0; i < n; ++i) {
        const auto id = static_cast<ItemName>(coupon.itemIDs[i]);
        // An entry without a positive quantity, or whose item the pool does not know, is passed
        // over; the rest of the coupon is still paid.
        if (coupon.itemQties[i] <= 0 || !pool || !pool->GetItem(id)) continue;
        // The map is created with the first valid entry, so a coupon without items passes on an
        // empty optional. An ID listed twice adds up: 2 and 3 make 5.
        if (!items) items.emplace();
        (*items)[id] += coupon.itemQties[i];
    }

    CharSkinName piece = CharSkinName::Unknown;
    if (auto* up = UserProperty::Instance()) {
        const auto skin = static_cast<CharSkinName>(coupon.draSkinID);
        // Pieces go only to a skin that has a soul piece entry and is not owned yet. For an owner,
        // piece stays Unknown and the coins, jewels and items are still given.
        if (coupon.draSkinID != 0 && up->GetDraSoulPiece(skin) && !up->IsOwned(skin)) {
            Trace::Msg("I will give soulpiece for : {}", ToString(skin));
            // The reward board hands out one piece of the skin it shows; the
            // rest go now, so the coupon gives its ten and no more.
            up->AddSoulPiece(skin, kSoulPiecesPerCoupon - 1, true);
            piece = skin;
        }
    }
    // Coins, jewels and items are not credited here; they travel in the box to whoever answers the
    // reward board request.
    GameRequests::Of(game()).rewardBoard.Raise(kRewardTitle, RewardBox(coupon.numCoin, coupon.numJewel, std::move(items), piece));
}

void CouponPopup::OnNotify(ObservableState state) {
    switch (state) {
        case ObservableState::BtnEscapeClicked:
            // The order matters: a closed dialog must not claim the key press, or it would take it
            // from whatever else listens for it.
            if (_isThisBoardActivated && EscapeKeyHandler::TryClaimBackKeyPress()) DeactivateBoard();
            break;
        case ObservableState::GameModeChange: DeactivateBoard(); break;
        default: Trace::Warning("something wrong!"); break;
    }
}

void CouponPopup::OnNotify(Container_SaveData& containerToSave, ObservableState state) {
    // As every owner of a field does, only a save request is written into.
    if (state != ObservableState::SaveRequest) return;
    // The whole list is written each time, including codes redeemed since the last save.
    containerToSave.usedCouponNumbers = _usedCouponNumbers;
}

}  // namespace ew
