/*
 * Passes the row's current level to the observers of ResiLvlMonitor after a normal or super
 * upgrade press.
 */
#include "ui/Btn_Resi.h"

#include "core/ObserverLocator.h"

namespace ew {

void Btn_Resi::Announce() { ObserverLocator::Instance().ResiLvlMonitor().NotifyObserver(CurLvl(), ObservableState::ResiLevelUp); }

void Btn_Resi::Addtion_OnPressed_BtnUpgrade() { Announce(); }

void Btn_Resi::Addition_OnPressed_BtnSuperUpgrade() { Announce(); }
}  // namespace ew
