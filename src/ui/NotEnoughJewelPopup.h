#pragma once
#include "platform/Object.h"

namespace ew {

// Placeholder for the board that tells the player rubies are short; it only
// logs until the popups are in the game.
class NotEnoughJewelPopup : public Component {
public:
    static NotEnoughJewelPopup* Instance();
    void ActivateBoard();
    int TimesActivated() const { return _timesActivated; }

private:
    int _timesActivated = 0;
};

}  // namespace ew
