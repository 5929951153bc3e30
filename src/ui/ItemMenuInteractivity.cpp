/*
 * Disables one button while the current dungeon is the arena and enables it elsewhere, once on
 * Awake and again on each dungeon change.
 */
#include "ui/ItemMenuInteractivity.h"

#include "combat/BattleState.h"
#include "core/ObserverLocator.h"
#include "platform/Trace.h"
#include "ui/Btn_Galaxy.h"

namespace ew {

void ItemMenuInteractivity::Awake() {
    ObserverLocator::Instance().ObserverMonitorGeneral().RegisterAsObserver(this, {ObservableState::DungeonChange});
    Refresh();
}

void ItemMenuInteractivity::OnNotify(ObservableState state) {
    if (state != ObservableState::DungeonChange) {
        Trace::Warning("something wrong");
        return;
    }
    Refresh();
}

void ItemMenuInteractivity::Refresh() {
    auto* wave = BattleState::Instance();
    // Without a battle state there is no arena to be in, so the button stays usable.
    if (_btn_forInteractivity) _btn_forInteractivity->SetInteractable(!wave || wave->CurDungeon() != DungeonName::Arena);
}

}  // namespace ew
