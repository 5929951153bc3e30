/*
 * Sends the row's current level to the GrowBody observers after either kind of upgrade press. A
 * normal press that leaves the level above 1 also reports the tutorial's level-two step while it
 * is uncompleted.
 */
#include "ui/Btn_GrowBody.h"

#include "core/ObserverLocator.h"
#include "platform/Trace.h"
#include "story/Mng_Tutorial.h"

namespace ew {

void Btn_GrowBody::Announce() {
    ObserverLocator::Instance().GrowBodyLvlMonitor().NotifyObserver(CurLvl(), ObservableState::GrowBodyLevelUp);
}

void Btn_GrowBody::Addtion_OnPressed_BtnUpgrade() {
    Announce();
    if (CurLvl() <= 1) return;
    auto* tut = Mng_Tutorial::Instance();
    if (!tut || tut->IsTutCompleted(Tut_Goal::BeLevelTwo)) return;
    tut->OnBeingLevelTwo();
}

void Btn_GrowBody::Addition_OnPressed_BtnSuperUpgrade() { Announce(); }

}  // namespace ew
