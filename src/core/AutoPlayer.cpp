#include "core/AutoPlayer.h"

#include "persistence/Mng_Scn_Intro.h"
#include "platform/UI.h"

namespace ew {

void AutoPlayer::BeforeFrame(Game& game, float frameSeconds) {
    if (game.ActiveSceneBuildIndex() == 0) {
        // Start as soon as the intro offers it.
        if (auto* intro = Mng_Scn_Intro::Instance(); intro && intro->_screenBtn && intro->_screenBtn->interactable &&
                                                     intro->_screenBtn->Shown())
            game.input().QueueTouch(intro->_screenBtn->CanvasRect().Center());
        return;
    }
    if (_options.tapsPerSecond <= 0) return;
    // Real fingers tap the middle of the battlefield, away from the HUD.
    _tapDebt += _options.tapsPerSecond * frameSeconds;
    while (_tapDebt >= 1) {
        _tapDebt -= 1;
        ++_tapsQueued;
        game.input().QueueTouch({kCanvasWidth * 0.6f, kCanvasHeight * 0.45f});
    }
}

}  // namespace ew
