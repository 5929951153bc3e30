#pragma once
#include "core/IObserver.h"
#include "platform/Game.h"

namespace ew {

// A board that holds something for the player while it is activated: it
// hides while an episode plays and comes back after it, and the back key
// closes it as its OK button would. Its close timer runs on game time, which
// an episode freezes, so a board waiting behind one keeps its full time.
class EpisodeAwareBoard : public Component, public IObserver<> {
public:
    bool IsThisBoardActivated() const { return _isThisBoardActivated; }
    bool IsShowingNow() const { return _go_board && _go_board->ActiveSelf(); }
    virtual void OnPressed_BtnOK() = 0;

    void OnNotify(ObservableState state) final;

protected:
    void ListenForBoardEvents();
    // Shows the board exactly while it is activated and no episode plays.
    virtual void ShowIfNotInEpisode();
    // After `seconds` of game time the board closes as by OK, if it is still up.
    void StartCloseTimer(double seconds);
    void StopCloseTimer();

    GameObject* _go_board = nullptr;
    bool _isThisBoardActivated = false;

private:
    Routine CloseTimer(double seconds);
    RoutineHandle _routine_PopupTimer;
};

}  // namespace ew
