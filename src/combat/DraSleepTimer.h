#pragma once
#include "data/Enums.h"

namespace ew {

// The sleeping dragon's growing attack bonus. It follows the player's skin;
// the bonus itself is not in the game yet, so it only tracks the skin.
class DraSleepTimer {
public:
    void OnPlayerSkinChanged(CharSkinName newSkin) { _curSkin = newSkin; }
    CharSkinName CurSkin() const { return _curSkin; }

private:
    CharSkinName _curSkin = CharSkinName::Unknown;
};

}  // namespace ew
