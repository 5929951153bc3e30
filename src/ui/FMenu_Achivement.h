#pragma once
#include <vector>

#include "ui/A_FloatMenu.h"

namespace ew {

class AchievementDrawer;

// The achievement menu: the authored cards, two a row, three rows at a time
// with buttons to move through the rows. The cards keep themselves current
// through the events, so opening the menu refreshes nothing.
class FMenu_Achivement : public A_FloatMenu {
public:
    static constexpr int kColumns = 2;
    static constexpr int kRowsShown = 3;
    static Prefab MakePrefab();
    static FMenu_Achivement* Instance();

    FMenu_Achivement() { theBtmMenuType = FloatMenuType::Achievement; }

    const std::vector<AchievementDrawer*>& Cards() const { return _cards; }
    AchievementDrawer* CardOf(int acvmentID) const;
    int FirstRowShown() const { return _firstRow; }
    // Moves the shown rows by `rows`, within the list.
    void ScrollRows(int rows);
    // Brings the card's row into view.
    void ShowCard(const AchievementDrawer& card);

    void RefreshAllMenus() override {}
    void Awake() override;

private:
    void PlaceCards();
    int NumRows() const;

    std::vector<AchievementDrawer*> _cards;
    int _firstRow = 0;
};

}  // namespace ew
