#pragma once
#include "platform/Game.h"

namespace ew {

class DisplayQuit;
class TextOnlyPopupSelector;

// The playground's single UI components that other code calls directly.
class UILocator : public Component {
public:
    DisplayQuit* _quitDisplay = nullptr;
    TextOnlyPopupSelector* _textOnlyPopupSelector = nullptr;

    // Only active instances count: the locator lives with the playground.
    static UILocator* Instance();
    static DisplayQuit* S_quitDisplay();
    static TextOnlyPopupSelector* S_textOnlyPopupSelector();
};

}  // namespace ew
