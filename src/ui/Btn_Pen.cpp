/*
 * Passes the row's current level to the observers of PenLvlMonitor after a normal or super upgrade
 * press.
 */
#include "ui/Btn_Pen.h"

#include "core/ObserverLocator.h"

namespace ew {

void Btn_Pen::Announce() { ObserverLocator::Instance().PenLvlMonitor().NotifyObserver(CurLvl(), ObservableState::PenLevelUp); }

void Btn_Pen::Addtion_OnPressed_BtnUpgrade() { Announce(); }

void Btn_Pen::Addition_OnPressed_BtnSuperUpgrade() { Announce(); }
}  // namespace ew
