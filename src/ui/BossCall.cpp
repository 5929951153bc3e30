/*
 * Decides what the battle's boss button shows and what a press on it does. Awake registers for
 * changes of game mode, dungeon and boss trial, and each of them makes RefreshUI work out the look
 * afresh through LookForNow. A press does not use the stored look: it reads the place and trial
 * again and picks the action from them.
 */
#include "ui/BossCall.h"

#include "combat/PlayerHealth.h"
#include "core/ObserverLocator.h"
#include "platform/Trace.h"
#include "story/Mng_Episode.h"
#include "waves/Controller_Healthbar.h"
#include "waves/Mng_Wave.h"
#include "waves/Timer.h"

namespace ew {

BossCall* BossCall::Instance() { return InstanceOf<BossCall>(); }

void BossCall::Awake() {
    ObserverLocator::Instance().ObserverMonitorGeneral().RegisterAsObserver(
        this, {ObservableState::GameModeChange, ObservableState::DungeonChange, ObservableState::BossTrialChange});
    // Sets the look once from the present state, since notifications only report later changes.
    RefreshUI();
}

// Outside combat mode, or while either manager is absent, the button is hidden. In the field a
// failed trial gives BossCall and a running normal or special fight gives LeaveBattle. In the
// arena a normal fight gives Hidden, and only InCombat_Special gives LeaveBattle.
BossCall::Look BossCall::LookForNow() {
    auto* epi = Mng_Episode::Instance();
    auto* wave = Mng_Wave::Instance();
    if (!epi || !wave || !epi->IsCombatMode()) return Look::Hidden;
    const DungeonName place = wave->CurDungeon();
    const BossTrial trial = wave->CurBossTrial();
    if (place == DungeonName::Field) {
        if (trial == BossTrial::Failed_So_GrindingMore) return Look::BossCall;
        if (trial == BossTrial::InCombat_Normal || trial == BossTrial::InCombat_Special) return Look::LeaveBattle;
        return Look::Hidden;
    }
    // Story dungeons and the arena only offer to leave their special fight.
    if ((IsRealDungeon(place) || place == DungeonName::Arena) && trial == BossTrial::InCombat_Special)
        return Look::LeaveBattle;
    return Look::Hidden;
}

void BossCall::RefreshUI() {
    _look = LookForNow();
    if (_go_Btn) _go_Btn->SetActive(_look != Look::Hidden);
    // A hidden button keeps its old picture and caption; both are set again when it is next shown.
    if (_look == Look::Hidden) return;
    const bool call = _look == Look::BossCall;
    if (_img_Btn) _img_Btn->sprite = call ? _spr_BossCall : _spr_LeaveBattle;
    if (_txt_caption) _txt_caption->SetText(call ? _captionBossCall : _captionLeaveBattle);
}

void BossCall::SetCaption(UIText* caption, std::string bossCallText, std::string leaveBattleText) {
    _txt_caption = caption;
    _captionBossCall = std::move(bossCallText);
    _captionLeaveBattle = std::move(leaveBattleText);
    // Needed because the look may already have been worked out before the caption was attached.
    RefreshUI();
}

void BossCall::OnPressed_BtnBossCall() {
    auto* wave = Mng_Wave::Instance();
    if (!wave) return;
    const DungeonName place = wave->CurDungeon();
    const BossTrial trial = wave->CurBossTrial();
    if (place == DungeonName::Arena) {
        // Giving up loses the fight without the consolation battle coin.
        if (auto* health = PlayerHealth::Instance()) health->Suicide();
    } else if (IsRealDungeon(place)) {
        // The trial is not asked here: in a real dungeon a press leaves whatever the state of the
        // fight.
        wave->LeaveDungeon_N_HeadToField();
    } else if (place == DungeonName::Field && trial == BossTrial::Failed_So_GrindingMore) {
        wave->RequestSpawnForBtnBossCall();
    } else if (place == DungeonName::Field &&
               (trial == BossTrial::InCombat_Normal || trial == BossTrial::InCombat_Special)) {
        // Giving up in the field goes through the fight's timer instead of ending the battle
        // directly.
        if (auto* bars = Controller_Healthbar::Instance()) bars->MyTimer().CutTimeLeft();
    } else {
        Trace::Warning("something wrong");
    }
}

void BossCall::OnNotify(ObservableState state) {
    switch (state) {
        case ObservableState::GameModeChange:
        case ObservableState::DungeonChange:
        case ObservableState::BossTrialChange: RefreshUI(); break;
        default: Trace::Warning("something wrong"); break;
    }
}

}  // namespace ew
