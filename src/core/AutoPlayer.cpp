#include "core/AutoPlayer.h"

#include "persistence/Mng_Scn_Intro.h"
#include "platform/UI.h"
#include "waves/Mng_Wave.h"

namespace ew {

void AutoPlayer::BeforeFrame(Game& game, float frameSeconds) {
    if (game.ActiveSceneBuildIndex() == 0) {
        // Start as soon as the intro offers it.
        if (auto* intro = Mng_Scn_Intro::Instance(); intro && intro->_screenBtn && intro->_screenBtn->interactable &&
                                                     intro->_screenBtn->Shown())
            game.input().QueueTouch(intro->_screenBtn->CanvasRect().Center());
        return;
    }
    // A player who lost a boss calls it again after a while, with the boss-call button.
    if (auto* wave = Mng_Wave::Instance(); wave && wave->CurBossTrial() == BossTrial::Failed_So_GrindingMore &&
                                          wave->CurDungeon() == DungeonName::Field) {
        if (_grindingSince < 0) _grindingSince = game.clock().time;
        if (game.clock().time - _grindingSince >= _options.bossRecallDelay) {
            _grindingSince = -1;
            wave->RequestSpawnForBtnBossCall();
        }
    } else {
        _grindingSince = -1;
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
