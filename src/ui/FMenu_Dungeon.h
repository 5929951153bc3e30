#pragma once
#include <array>
#include <string>
#include <vector>

#include "ui/A_FloatMenu.h"

namespace ew {

class Btn_Galaxy;
class Btn_ToDG;
class UIText;

// The adventure menu: three pages of destination cards, turned with the
// previous and next buttons; it reopens on the page the player last saw.
class FMenu_Dungeon : public A_FloatMenu {
public:
    static Prefab MakePrefab();
    static FMenu_Dungeon* Instance();

    FMenu_Dungeon() { theBtmMenuType = FloatMenuType::Dungeon; }

    std::vector<GameObject*> _dungeonLists;
    Btn_Galaxy* _btn_toPreviousPage = nullptr;
    Btn_Galaxy* _btn_toNextPage = nullptr;
    UIText* _menuTitle = nullptr;
    const std::array<std::string, 3> _headTitles{"모험 모드 1/3", "모험 모드 2/3", "모험 모드 3/3"};

    int LastVisitedPage() const { return _lastVisitedPage; }
    int NumPages() const { return static_cast<int>(_dungeonLists.size()); }
    // The card of a destination, on whichever page it is.
    Btn_ToDG* ButtonOf(DungeonName destination) const;
    // The page (from 1) that holds it; 0 when none does.
    int PageOf(DungeonName destination) const;

    void RefreshAllMenus() override;
    void ComposeDungeonMenu(int pageNumber);
    void OnPressesd_BtnToPreviousPage();
    void OnPressed_BtnToNextPage();

private:
    int _lastVisitedPage = 1;
};

}  // namespace ew
