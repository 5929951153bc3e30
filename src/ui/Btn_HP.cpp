/*
 * Passes the row's current level to the observers of AdditionalHpLvlMonitor after a normal or
 * super upgrade press.
 */
#include "ui/Btn_HP.h"

#include "core/ObserverLocator.h"

namespace ew {

void Btn_HP::Announce() { ObserverLocator::Instance().AdditionalHpLvlMonitor().NotifyObserver(CurLvl(), ObservableState::AdditionalHpLvlUp); }

void Btn_HP::Addtion_OnPressed_BtnUpgrade() { Announce(); }

void Btn_HP::Addition_OnPressed_BtnSuperUpgrade() { Announce(); }
}  // namespace ew
