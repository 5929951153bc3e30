/*
 * Gives static access to the playground's UI components. Each getter looks the locator up again in
 * the current Game and hands out the pointer stored in the matching member, so a locator that has
 * gone or been replaced is noticed at the next call. Nothing is cached between calls, which also
 * means that each getter pays for an object search; code that needs a component repeatedly in one
 * step can keep the result in a local.
 */
#include "core/UILocator.h"

namespace ew {

// Searches the current Game at each call, so the result follows whichever Game is current and is
// null when the search finds no locator.
UILocator* UILocator::Instance() { return Game::Current().FindObjectOfType<UILocator>(false); }

// Null means either that no locator was found or that its member was not set; callers can't tell
// the two apart and must check before use. The getters below follow the same pattern.
DisplayQuit* UILocator::S_quitDisplay() {
    auto* l = Instance();
    return l ? l->_quitDisplay : nullptr;
}

TextOnlyPopupSelector* UILocator::S_textOnlyPopupSelector() {
    auto* l = Instance();
    return l ? l->_textOnlyPopupSelector : nullptr;
}

CoinDisplay* UILocator::S_coinDisplay() {
    auto* l = Instance();
    return l ? l->_coinDisplay : nullptr;
}

JewelDisplay* UILocator::S_jewelDisplay() {
    auto* l = Instance();
    return l ? l->_jewelDisplay : nullptr;
}

WaveCountDisplay* UILocator::S_waveCountDisplay() {
    auto* l = Instance();
    return l ? l->_waveCountDisplay : nullptr;
}

BossCall* UILocator::S_bossCall() {
    auto* l = Instance();
    return l ? l->_bossCall : nullptr;
}

LoadingBlocker* UILocator::S_loadingBlocker() {
    auto* l = Instance();
    return l ? l->_loadingBlocker : nullptr;
}

RewardPopupSelector* UILocator::S_rewardPopupSelector() {
    auto* l = Instance();
    return l ? l->_rewardPopupSelector : nullptr;
}

NoCallbackPopup* UILocator::S_noCallbackPopup() {
    auto* l = Instance();
    return l ? l->_noCallbackPopup : nullptr;
}

NotEnoughJewelPopup* UILocator::S_notEnoughJewelPopup() {
    auto* l = Instance();
    return l ? l->_notEnoughJewelPopup : nullptr;
}

UIText* UILocator::S_berserkerText() {
    auto* l = Instance();
    return l ? l->_berserkerText : nullptr;
}

Controller_FloatMenu* UILocator::S_floatMenuController() {
    auto* l = Instance();
    return l ? l->_floatMenuController : nullptr;
}

CouponPopup* UILocator::S_couponPopup() {
    auto* l = Instance();
    return l ? l->_couponPopup : nullptr;
}

DCPopup* UILocator::S_deviceChangePopup() {
    auto* l = Instance();
    return l ? l->_deviceChangePopup : nullptr;
}

DungeonLoader* UILocator::S_dungeonLoader() {
    auto* l = Instance();
    return l ? l->_dungeonLoader : nullptr;
}

GoldPig* UILocator::S_goldPig() {
    auto* l = Instance();
    return l ? l->_goldPig : nullptr;
}

NameTag* UILocator::S_nameTag() {
    auto* l = Instance();
    return l ? l->_nameTag : nullptr;
}

Blocker* UILocator::S_blocker() {
    auto* l = Instance();
    return l ? l->_blocker : nullptr;
}

RecordPvpView* UILocator::S_recordPvpView() {
    auto* l = Instance();
    return l ? l->_recordPvpView : nullptr;
}

FMenu_Pvp* UILocator::S_fMenuPvp() {
    auto* l = Instance();
    return l ? l->_fMenuPvp : nullptr;
}

StatboardPvpView* UILocator::S_statboardPvpView() {
    auto* l = Instance();
    return l ? l->_statboardPvpView : nullptr;
}

}  // namespace ew
