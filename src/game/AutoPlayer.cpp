#include "game/AutoPlayer.h"

#include "combat/EachSkillStatus.h"
#include "core/UILocator.h"
#include "game/Mng_Scn_Intro.h"
#include "platform/UI.h"
#include "ui/BossCall.h"
#include "ui/BossRewardPopup.h"
#include "ui/Btn_EachSkill.h"
#include "ui/Btn_Galaxy.h"
#include "ui/NoCallbackPopup.h"
#include "ui/NotEnoughJewelPopup.h"
#include "ui/RewardPopup.h"
#include "ui/TextOnlyPopupSelector.h"
#include "ui/FMenu_Upgrade.h"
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
        // Touched where the player would; a button that is not up yet gets tried again next frame.
        auto* bossCall = UILocator::S_bossCall();
        GameObject* btn = bossCall ? bossCall->Go_Btn() : nullptr;
        auto* ui = btn ? btn->GetComponent<UIButton>() : nullptr;
        if (game.clock().time - _grindingSince >= _options.bossRecallDelay && ui && ui->Shown()) {
            _grindingSince = -1;
            game.input().QueueTouch(ui->CanvasRect().Center());
        }
    } else {
        _grindingSince = -1;
    }
    if (_options.tapsPerSecond > 0 || _options.autoUpgrade) AnswerPopups(game);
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

namespace {
// What a player presses on the popup in front: OK on rewards and messages,
// "네" to evolving, no to the jewel offer. Other questions (quitting) are the
// player's own to answer and are left alone.
UIButton* PopupAnswer(Game& game) {
    if (auto* texts = TextOnlyPopupSelector::Instance())
        if (auto* board = texts->TopmostUpBoard()) {
            const bool oneButton = !board->SpareButton()->gameObject().ActiveSelf();
            if (oneButton || board->Text()->text == BossRewardPopup::kEvolutionQuestion) return board->DefaultButton();
            return nullptr;
        }
    if (auto* jewel = NotEnoughJewelPopup::Instance(); jewel && jewel->IsBoardPop()) return jewel->NoButton();
    if (auto* board = game.FindObjectOfType<RewardPopup>(
            false, [](RewardPopup* b) { return b->IsShowingNow() && b->OKButton(); }))
        return board->OKButton();
    if (auto* msg = NoCallbackPopup::Instance(); msg && msg->IsShowingNow() && msg->OKButton() && msg->OKButton()->Shown())
        return msg->OKButton();
    if (auto* boss = BossRewardPopup::Instance(); boss && boss->IsBoardShown() && !boss->IsAskingEvolution())
        return boss->OKButton();
    return nullptr;
}
}  // namespace

// The press is a touch on the button, so whatever lies on top takes it, as it would a finger.
void AutoPlayer::AnswerPopups(Game& game) {
    UIButton* answer = PopupAnswer(game);
    if (!answer || !answer->Shown()) {
        _popupAnswer.Reset();
        return;
    }
    const double now = game.clock().realTime;
    if (_popupAnswer.Get() != answer) {
        _popupAnswer = answer;
        _popupSeenAt = now;
    }
    if (now - _popupSeenAt < _options.popupAnswerDelay) return;
    _popupAnswer.Reset();
    ++_popupsAnswered;
    game.input().QueueTouch(answer->CanvasRect().Center());
}

// A player opens the upgrade menu, presses the cheapest button that is lit
// and closes the menu again; the press is the button's own.
void AutoPlayer::PressCheapestUpgrade(Game& game) {
    Btn_EachSkill* best = nullptr;
    std::int64_t bestCost = 0;
    game.ForEachObjectOfType<Btn_EachSkill>(true, [&](Btn_EachSkill* row) {
        auto* btn = row->UpgradeButton();
        auto* status = row->R_skillStatus();
        if (!btn || !btn->Interactable() || !status || status->IsMaxLevel()) return;
        const std::int64_t cost = status->CostForNextLevl();
        if (!best || cost < bestCost) {
            best = row;
            bestCost = cost;
        }
    });
    if (!best) return;
    auto* menu = FMenu_Upgrade::Instance();
    const bool wasShown = menu && menu->IsMenuShown();
    if (menu && !wasShown) menu->ActivateMenu(true);
    if (best->UpgradeButton()->Button()->Press()) ++_upgradesPressed;
    if (menu && !wasShown) menu->ActivateMenu(false);
}

}  // namespace ew
