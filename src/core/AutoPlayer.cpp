#include "core/AutoPlayer.h"

#include "combat/EachSkillStatus.h"
#include "persistence/Mng_Scn_Intro.h"
#include "platform/UI.h"
#include "ui/Btn_EachSkill.h"
#include "ui/Btn_Galaxy.h"
#include "ui/UpgradePanel.h"
#include "waves/Mng_Wave.h"

namespace ew {

void AutoPlayer::BeforeFrame(Game& game, float frameSeconds) {
    if (game.ActiveSceneBuildIndex() == 0) {
        // Start as soon as the intro offers it.
        if (auto* intro = Mng_Scn_Intro::Instance(); intro && intro->_screenBtn && intro->_screenBtn->interactable &&
                                                     intro->_screenBtn->Shown())
            game.input().QueueTouch(intro->_screenBtn->CanvasRect().Center());
        // A new player reads the terms and agrees.
        if (auto* intro = Mng_Scn_Intro::Instance(); intro && intro->_btnAgree && intro->_btnAgree->Shown())
            game.input().QueueTouch(intro->_btnAgree->CanvasRect().Center());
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
    if (_options.autoUpgrade) {
        const double now = game.clock().time;
        if (_nextUpgradeAt < 0) _nextUpgradeAt = now;
        if (now >= _nextUpgradeAt) {
            _nextUpgradeAt = now + 1.0;
            PressCheapestUpgrade(game);
        }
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

// A player opens the upgrade menu, presses the cheapest button that is lit
// and closes the menu again; the press is the button's own.
void AutoPlayer::PressCheapestUpgrade(Game& game) {
    Btn_EachSkill* best = nullptr;
    std::int64_t bestCost = 0;
    for (auto* row : game.FindObjectsOfType<Btn_EachSkill>(true)) {
        auto* btn = row->UpgradeButton();
        auto* status = row->R_skillStatus();
        if (!btn || !btn->Interactable() || !status || status->IsMaxLevel()) continue;
        const std::int64_t cost = status->CostForNextLevl();
        if (!best || cost < bestCost) {
            best = row;
            bestCost = cost;
        }
    }
    if (!best) return;
    auto* panel = UpgradePanel::Instance();
    const bool wasShown = panel && panel->IsShown();
    if (panel && !wasShown) panel->Show(true);
    if (best->UpgradeButton()->Button()->Press()) ++_upgradesPressed;
    if (panel && !wasShown) panel->Show(false);
}

}  // namespace ew
