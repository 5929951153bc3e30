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
    if (!tut || tut->IsCompleted(Tut_Goal::BeLevelTwo)) return;
    // The tutorial's level-two step is not built yet; until it is, reaching
    // level two completes the goal and broadcasts it, which is what the rest
    // of the game (saving, the wave display) waits for.
    Trace::Msg("Tutorial goal BeLevelTwo reached by the first GrowBody upgrade");
    tut->MarkCompleted(Tut_Goal::BeLevelTwo);
    ObserverLocator::Instance().ObserverMonitor_Tut().NotifyObserver(Tut_Goal::BeLevelTwo);
}

void Btn_GrowBody::Addition_OnPressed_BtnSuperUpgrade() { Announce(); }

}  // namespace ew
