/*
 * Switches one list of HUD objects on or off together as the game mode or the dungeon changes.
 * Awake subscribes only to the events its settings call for, and either event leads through
 * RefreshMenuActivity to SetActivity.
 */
#include "ui/GoSwitchByCombatMode.h"

#include <algorithm>

#include "core/ObserverLocator.h"
#include "platform/Trace.h"
#include "story/Mng_Episode.h"
#include "waves/Mng_Wave.h"

namespace ew {

void GoSwitchByCombatMode::Awake() {
    auto& general = ObserverLocator::Instance().ObserverMonitorGeneral();
    if (_onlyVisibleAtCombatMode) general.RegisterAsObserver(this, {ObservableState::GameModeChange});
    if (!_dungeonsToHide.empty()) general.RegisterAsObserver(this, {ObservableState::DungeonChange});
}

void GoSwitchByCombatMode::RefreshMenuActivity() {
    auto* epi = Mng_Episode::Instance();
    // The mode test comes first and wins: outside combat, or without an episode manager, the group
    // is hidden whatever the dungeon.
    if (_onlyVisibleAtCombatMode && !(epi && epi->IsCombatMode())) {
        SetActivity(false);
        return;
    }
    auto* wave = Mng_Wave::Instance();
    // Without a wave manager no dungeon can match, so the group shows.
    const bool hiddenHere =
        wave && std::find(_dungeonsToHide.begin(), _dungeonsToHide.end(), wave->CurDungeon()) != _dungeonsToHide.end();
    SetActivity(!hiddenHere);
}

void GoSwitchByCombatMode::SetActivity(bool willYouActive) {
    for (GameObject* go : _go_toControls)
        if (go) go->SetActive(willYouActive);
}

void GoSwitchByCombatMode::OnNotify(ObservableState state) {
    if (state == ObservableState::GameModeChange || state == ObservableState::DungeonChange) RefreshMenuActivity();
    else Trace::Warning("something wrong");
}

}  // namespace ew
