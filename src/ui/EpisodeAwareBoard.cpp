/*
 * Shows, hides and closes a board around episodes. A subclass calls ListenForBoardEvents and sets
 * _go_board and _isThisBoardActivated; the back key and the close timer then both end in its
 * OnPressed_BtnOK.
 */
#include "ui/EpisodeAwareBoard.h"

#include "core/EscapeKeyHandler.h"
#include "core/ObserverLocator.h"
#include "platform/Trace.h"
#include "story/Mng_Episode.h"

namespace ew {

void EpisodeAwareBoard::ListenForBoardEvents() {
    ObserverLocator::Instance().ObserverMonitorGeneral().RegisterAsObserver(
        this, {ObservableState::GameModeChange, ObservableState::BtnEscapeClicked});
}

void EpisodeAwareBoard::ShowIfNotInEpisode() {
    if (_go_board) _go_board->SetActive(_isThisBoardActivated && !Mng_Episode::IsEpisodeModeNow());
}

void EpisodeAwareBoard::StartCloseTimer(double seconds) {
    StopCloseTimer();
    _routine_PopupTimer = StartRoutine(CloseTimer(seconds));
}

void EpisodeAwareBoard::StopCloseTimer() {
    if (_routine_PopupTimer) StopRoutine(_routine_PopupTimer);
}

Routine EpisodeAwareBoard::CloseTimer(double seconds) {
    co_await WaitSeconds(seconds);
    // The board may have been closed during the wait, and OK must not run a second time for it.
    if (_isThisBoardActivated) OnPressed_BtnOK();
}

void EpisodeAwareBoard::OnNotify(ObservableState state) {
    switch (state) {
        case ObservableState::GameModeChange: ShowIfNotInEpisode(); break;
        case ObservableState::BtnEscapeClicked:
            // Checked before the claim, so a board that is closed or hidden behind an episode
            // leaves the key press to others.
            if (!_isThisBoardActivated || !IsShowingNow()) return;
            if (EscapeKeyHandler::TryClaimBackKeyPress()) OnPressed_BtnOK();
            break;
        default: Trace::Warning("something wrong!"); break;
    }
}

}  // namespace ew
