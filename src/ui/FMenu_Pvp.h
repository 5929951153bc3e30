#pragma once
#include <vector>

#include "ui/A_FloatMenu.h"

namespace ew {

class Btn_Galaxy;

// The arena's floating menu, up whenever no arena battle runs: the challenge
// (paid in jewels), the way back to the field, and its two pages, the record
// list and the arena upgrades.
class FMenu_Pvp : public A_FloatMenu {
public:
    static constexpr const char* kSearchLog = "I will request RemoteOpponent!";

    static Prefab MakePrefab();
    // The UI locator's, or the scene's own when there is no locator.
    static FMenu_Pvp* Instance();

    FMenu_Pvp() { theBtmMenuType = FloatMenuType::Pvp; }

    void OnPressed_BtnChallenge();
    void OnPressed_BtnLeaveArena();
    void SwitchSubmenu(GameObject& submenu);
    void RefreshAllMenus() override {}
    // Opens on the page last shown, the record list the first time.
    void ActivateMenu(bool willActivate) override;

    const std::vector<GameObject*>& Submenus() const { return _submenus; }
    Btn_Galaxy* ChallengeBtn() const { return _btn_challenge; }
    Btn_Galaxy* LeaveBtn() const { return _btn_leave; }

    void Awake() override;

private:
    std::vector<GameObject*> _submenus;
    std::vector<Btn_Galaxy*> _tabs;  // one per page, in the same order
    Btn_Galaxy* _btn_challenge = nullptr;
    Btn_Galaxy* _btn_leave = nullptr;
};

}  // namespace ew
