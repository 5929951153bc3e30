/*
 * Sends the row's level to the attack-speed observers after a purchase, when it is already raised.
 */
#include "ui/Btn_AttackSpeed.h"

#include "core/ObserverLocator.h"

namespace ew {

void Btn_AttackSpeed::Announce() { ObserverLocator::Instance().AttackSpdLvlMonitor().NotifyObserver(CurLvl(), ObservableState::PlayerAtkSpdLvlUp); }

void Btn_AttackSpeed::Addtion_OnPressed_BtnUpgrade() { Announce(); }

}  // namespace ew
