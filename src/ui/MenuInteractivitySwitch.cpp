/*
 * Enables one button from the current dungeon and the player's progress, and requests a story
 * episode at a high enough level. Dungeon changes re-evaluate the button; level-ups do so too and
 * may start the episode. The managers are looked up on each call, and a missing one leaves its
 * condition unmet.
 */
#include "ui/MenuInteractivitySwitch.h"

#include "combat/Mng_PlayerSkill.h"
#include "core/ObserverLocator.h"
#include "platform/Trace.h"
#include "story/Mng_Episode.h"
#include "story/Mng_Tutorial.h"
#include "ui/Btn_Galaxy.h"
#include "waves/Mng_Wave.h"

namespace ew {

void MenuInteractivitySwitch::Awake() {
    auto& loc = ObserverLocator::Instance();
    loc.GrowBodyLvlMonitor().RegisterAsObserver(this);
    // The class has two IObserver bases, so the cast names the one that takes no level.
    loc.ObserverMonitorGeneral().RegisterAsObserver(static_cast<IObserver<>*>(this), {ObservableState::DungeonChange});
    RefreshBtnInteractivity();
}

void MenuInteractivitySwitch::RefreshBtnInteractivity() {
    if (!_btn_forInteractivity) return;
    auto* wave = Mng_Wave::Instance();
    auto* tut = Mng_Tutorial::Instance();
    auto* skills = Mng_PlayerSkill::Instance();
    const bool onField = wave && wave->CurDungeon() == DungeonName::Field;
    // Either condition is enough: without the tutorial goal, level 7 keeps the button off and
    // level 8 allows it.
    const bool farEnough = (tut && tut->IsTutCompleted(Tut_Goal::GetFirstSoulPiece)) ||
                           (skills && skills->Controller().GetCurSkillLvl(SkillName::GrowBody) >=
                                          MIN_GROWBODY_LVL_FOR_ADVENTURE);
    _btn_forInteractivity->SetInteractable(onField && farEnough);
}

void MenuInteractivitySwitch::TriggerEpisode() {
    auto* tut = Mng_Tutorial::Instance();
    if (!tut || tut->IsTutCompleted(Tut_Goal::GetAncientDungeonInfo)) return;
    // Marking the goal first makes later level-ups stop at the check above.
    tut->MarkTutCompletion(Tut_Goal::GetAncientDungeonInfo);
    if (auto* epi = Mng_Episode::Instance()) epi->RequestEpisode({{EpisodeType::Story, 4, nullptr}});
}

void MenuInteractivitySwitch::OnNotify(ObservableState state) {
    if (state == ObservableState::DungeonChange) RefreshBtnInteractivity();
    else Trace::Warning("something wrong");
}

void MenuInteractivitySwitch::OnNotify(int level, ObservableState state) {
    if (state != ObservableState::GrowBodyLevelUp) return;
    // The level that lifts the button's condition comes with a level-up, not
    // with a change of place: without this the button would stay dark until
    // the player next left the field and came back.
    RefreshBtnInteractivity();
    // Comparing with >= still catches a jump from 24 to 26.
    if (level >= GROWBODY_LVL_FOR_STORY_HINT) TriggerEpisode();
}

}  // namespace ew
