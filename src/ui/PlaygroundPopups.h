#pragma once
#include "platform/Game.h"

namespace ew {

class Blocker;
class LoadingBlocker;
class NoCallbackPopup;
class NotEnoughJewelPopup;
class RewardPopupSelector;
class TextOnlyPopupSelector;

// The battle screen's popups on their canvas above the HUD (the boss reward,
// reward, message, not-enough-jewel and text boards), the arena's blocker over
// them and the loading blocker over everything. What the top floor wires into its locator comes back.
struct PlaygroundPopups {
    TextOnlyPopupSelector* textOnlyPopupSelector = nullptr;
    RewardPopupSelector* rewardPopupSelector = nullptr;
    NoCallbackPopup* noCallbackPopup = nullptr;
    NotEnoughJewelPopup* notEnoughJewelPopup = nullptr;
    LoadingBlocker* loadingBlocker = nullptr;
    Blocker* arenaBlocker = nullptr;

    static PlaygroundPopups Build(Game& game);
};

}  // namespace ew
