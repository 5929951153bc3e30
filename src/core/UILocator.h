#pragma once
#include "platform/Game.h"

namespace ew {

class BossCall;
class CoinDisplay;
class DisplayQuit;
class JewelDisplay;
class LoadingBlocker;
class NoCallbackPopup;
class NotEnoughJewelPopup;
class RewardPopupSelector;
class TextOnlyPopupSelector;
class UIText;
class WaveCountDisplay;

// The playground's single UI components that other code calls directly.
class UILocator : public Component {
public:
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

    // Only active instances count: the locator lives with the playground.
    static UILocator* Instance();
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
};

}  // namespace ew
