/*
 * Sends the row's level to the berserker-time observers after a purchase, when it is already
 * raised.
 */
#include "ui/Btn_BerserkerDur.h"

#include "core/ObserverLocator.h"

namespace ew {

void Btn_BerserkerDur::Announce() { ObserverLocator::Instance().BerserkerDurLvlMonitor().NotifyObserver(CurLvl(), ObservableState::BerserkerDurLevelUp); }

void Btn_BerserkerDur::Addtion_OnPressed_BtnUpgrade() { Announce(); }

}  // namespace ew
