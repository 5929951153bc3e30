/*
 * Declares a component that stores plain pointers to UI objects and exposes each through a static
 * getter. The pointers are public so that the code which puts the scene together can set them, and
 * the getters read them from the instance found at the time of the call. A new entry needs a
 * forward declaration, a member, a getter declaration and its definition.
 */
#pragma once
#include "platform/Game.h"

namespace ew {

// Declarations are enough because only pointers are held here. Code that calls into a returned
// object must include that class's own header.
class Blocker;
class BossCall;
class CoinDisplay;
class Controller_FloatMenu;
class CouponPopup;
class DCPopup;
class DisplayQuit;
class DungeonLoader;
class FMenu_Pvp;
class GoldPig;
class JewelDisplay;
class LoadingBlocker;
class NameTag;
class NoCallbackPopup;
class NotEnoughJewelPopup;
class RecordPvpView;
class StatboardPvpView;
class RewardPopupSelector;
class TextOnlyPopupSelector;
class UIText;
class WaveCountDisplay;

// The playground's single UI components that other code calls directly.
class UILocator : public Component {
public:
    // The members here are not owned: the locator neither creates nor deletes what they point to,
    // and each stays null until someone sets it.
    DisplayQuit* _quitDisplay = nullptr;
    TextOnlyPopupSelector* _textOnlyPopupSelector = nullptr;
    RewardPopupSelector* _rewardPopupSelector = nullptr;
    NoCallbackPopup* _noCallbackPopup = nullptr;
    NotEnoughJewelPopup* _notEnoughJewelPopup = nullptr;
    CoinDisplay* _coinDisplay = nullptr;
    JewelDisplay* _jewelDisplay = nullptr;
    WaveCountDisplay* _waveCountDisplay = nullptr;
    BossCall* _bossCall = nullptr;
    LoadingBlocker* _loadingBlocker = nullptr;
    UIText* _berserkerText = nullptr;  // the rage gauge's "points/pool"
    Controller_FloatMenu* _floatMenuController = nullptr;
    CouponPopup* _couponPopup = nullptr;
    DCPopup* _deviceChangePopup = nullptr;
    DungeonLoader* _dungeonLoader = nullptr;
    GoldPig* _goldPig = nullptr;
    // The arena's views.
    NameTag* _nameTag = nullptr;
    Blocker* _blocker = nullptr;
    RecordPvpView* _recordPvpView = nullptr;
    FMenu_Pvp* _fMenuPvp = nullptr;
    StatboardPvpView* _statboardPvpView = nullptr;

    // Only active instances count: the locator lives with the playground.
    static UILocator* Instance();
    // The S_ getters return null without an active locator or when the member is unset, so test
    // the result before using it.
    static DisplayQuit* S_quitDisplay();
    static TextOnlyPopupSelector* S_textOnlyPopupSelector();
    static RewardPopupSelector* S_rewardPopupSelector();
    static NoCallbackPopup* S_noCallbackPopup();
    static NotEnoughJewelPopup* S_notEnoughJewelPopup();
    static CoinDisplay* S_coinDisplay();
    static JewelDisplay* S_jewelDisplay();
    static WaveCountDisplay* S_waveCountDisplay();
    static BossCall* S_bossCall();
    static LoadingBlocker* S_loadingBlocker();
    static UIText* S_berserkerText();
    static Controller_FloatMenu* S_floatMenuController();
    static CouponPopup* S_couponPopup();
    static DCPopup* S_deviceChangePopup();
    static DungeonLoader* S_dungeonLoader();
    static GoldPig* S_goldPig();
    static NameTag* S_nameTag();
    static Blocker* S_blocker();
    static RecordPvpView* S_recordPvpView();
    static FMenu_Pvp* S_fMenuPvp();
    static StatboardPvpView* S_statboardPvpView();
};

}  // namespace ew
