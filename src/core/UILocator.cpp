#include "core/UILocator.h"

namespace ew {

UILocator* UILocator::Instance() { return Game::Current().FindObjectOfType<UILocator>(false); }

DisplayQuit* UILocator::S_quitDisplay() {
    auto* l = Instance();
    return l ? l->_quitDisplay : nullptr;
}

TextOnlyPopupSelector* UILocator::S_textOnlyPopupSelector() {
    auto* l = Instance();
    return l ? l->_textOnlyPopupSelector : nullptr;
}

}  // namespace ew
