#pragma once
#include <vector>

#include "core/IObserver.h"
#include "data/Enums.h"
#include "platform/Game.h"

namespace ew {

// Shows a group of HUD objects only in combat mode, and/or hides them in
// some places. Which objects and which places is the scene's choice.
class GoSwitchByCombatMode : public Component, public IObserver<> {
public:
    GoSwitchByCombatMode(bool onlyVisibleAtCombatMode, std::vector<DungeonName> dungeonsToHide,
                         std::vector<GameObject*> toControls)
        : _onlyVisibleAtCombatMode(onlyVisibleAtCombatMode),
          _dungeonsToHide(std::move(dungeonsToHide)),
          _go_toControls(std::move(toControls)) {}

    void RefreshMenuActivity();
    void SetActivity(bool willYouActive);

    void Awake() override;
    void OnNotify(ObservableState state) override;

private:
    bool _onlyVisibleAtCombatMode;
    std::vector<DungeonName> _dungeonsToHide;
    std::vector<GameObject*> _go_toControls;
};

}  // namespace ew
