#pragma once
#include <string>

#include "core/IObserver.h"
#include "data/Enums.h"
#include "platform/Game.h"
#include "platform/UI.h"

namespace ew {

// A short message that closes itself after a moment, with or without an OK
// button. Without the button it lets touches through to the battlefield.
class NoCallbackPopup : public Component, public IObserver<> {
public:
    static Prefab MakePrefab();
    static NoCallbackPopup* Instance();

    void ActivateBoard(const std::string& strToShow, bool doYouNeedBtn);
    // The welcome line of a dungeon's wave; false (and nothing shown) when the
    // dungeon has no such wave.
    bool ActivateDungeonBoard(DungeonName dungeonNameToWelcome, int waveCount);
    void OnPressed_BtnOK();

    bool IsThisBoardActivated() const { return _isThisBoardActivated; }
    bool IsShowingNow() const { return _go_board && _go_board->ActiveSelf(); }
    UIText* Text() const { return _txt_toShow; }
    UIButton* OKButton() const { return _btn_OK; }

    void Awake() override;
    void OnNotify(ObservableState state) override;

private:
    Routine PopupTimer(double seconds);
    void ShowIfNotInEpisode();

    GameObject* _go_board = nullptr;
    GameObject* _go_btnOK = nullptr;
    UIImage* _img_panel = nullptr;
    UIButton* _btn_OK = nullptr;
    UIText* _txt_toShow = nullptr;
    RoutineHandle _routine_PopupTimer;
    bool _isThisBoardActivated = false;
};

}  // namespace ew
