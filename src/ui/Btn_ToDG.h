#pragma once
#include <string>

#include "data/Enums.h"
#include "platform/Game.h"

namespace ew {

class Btn_Galaxy;
class ICheckPrerequisite;
class UIText;
struct AdventureButton;
struct AdventureCard;

// One destination on the adventure menu: a card with the dungeon's title (or
// "? ? ? ?" while locked), and a button that names the unlock condition, or
// charges the fee and takes the player there, through the dungeon's entrance
// episode on the first visit.
class Btn_ToDG : public Component {
public:
    static constexpr Vec2 kCardSize{200, 236};
    static constexpr const char* kStrQuestion = "? ? ? ?";

    // The card for one authored button, with its rule on the same object.
    static Btn_ToDG& Build(GameObject& parent, const AdventureButton& button, const AdventureCard* card);

    DungeonName _dungeonToMove = DungeonName::Unknown;
    int _entranceEpiSubNum = -1;  // none when the story's texts have no entrance for it
    UIText* _txt_Title = nullptr;
    UIText* _txt_Btn = nullptr;
    UIText* _txt_EntranceFee = nullptr;
    Btn_Galaxy* _myBtn = nullptr;
    GameObject* _go_EntranceFee = nullptr;
    GameObject* _go_cleared = nullptr;  // the mark of a dungeon cleared to its last wave
    std::string _strTitle;
    std::string _strQuestion = kStrQuestion;

    ICheckPrerequisite* MyPrerequisite();
    bool IsForArena() const { return _dungeonToMove == DungeonName::Arena; }

    // The menu page shows the card: everything it says is brought up to date.
    void Refresh();
    void RefreshMenuTitle();
    void RefreshBtnInteractivity();
    void RefreshEntranceFee();

    void OnPressed_BtnMove();
    void PrepareDungeonMove(bool isForArena);
    void MoveToDungeon();

private:
    ICheckPrerequisite* _myPrerequisite = nullptr;
};

}  // namespace ew
