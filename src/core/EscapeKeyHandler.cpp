#include "core/EscapeKeyHandler.h"

#include "core/DisplayQuit.h"
#include "core/GameRequests.h"
#include "core/Mng_Game.h"
#include "core/ObserverLocator.h"
#include "platform/Trace.h"

namespace ew {

EscapeKeyHandler* EscapeKeyHandler::Instance() { return InstanceOf<EscapeKeyHandler>(); }

bool EscapeKeyHandler::TryClaimBackKeyPress() {
    auto* esc = Instance();
    if (!esc || esc->AnyPopupShutDownByBtnEscape) return false;
    esc->AnyPopupShutDownByBtnEscape = true;
    return true;
}

void EscapeKeyHandler::Update() {
    if (game().input().BackKeyReleased()) OnBackKey();
}

void EscapeKeyHandler::OnBackKey() {
    if (game().ActiveSceneBuildIndex() == 0) {
        game().Quit();
        return;
    }
    if (game().ActiveSceneBuildIndex() != 1) return;
    // While the quit is under way the screen shows only the quitting text.
    if (_isQuitting) return;
    ObserverLocator::Instance().ObserverMonitorGeneral().NotifyObserver(ObservableState::BtnEscapeClicked);
    if (AnyPopupShutDownByBtnEscape) {
        AnyPopupShutDownByBtnEscape = false;
        return;
    }
    // Then the open menu: a player backing out of a menu does not mean to quit.
    auto& requests = GameRequests::Of(game());
    if (requests.dismissFloatMenu.Ask().value_or(false)) return;
    AskToQuit();
}

void EscapeKeyHandler::AskToQuit() {
    if (_isQuitting) return;
    GameRequests::Of(game()).twoButtonBoard.Raise(kQuitQuestion, [this] { QuitGameGracefully(); }, nullptr);
}

void EscapeKeyHandler::QuitGameGracefully() {
    if (_isQuitting) return;
    _isQuitting = true;
    if (auto* dq = DisplayQuit::Instance()) dq->Show();
    auto* mng = Mng_Game::Instance();
    SaveService* saves = mng ? mng->Saves() : nullptr;
    if (!saves) {
        game().Quit();
        return;
    }
    // Flushed: the OS may end the process before any later write reaches storage.
    saves->SaveLocal(SaveService::kMainSaveKey, true);
    Game* g = &game();
    saves->RequestAzureCloudSave([g] { g->Quit(); });
}

void EscapeKeyHandler::OnApplicationPause(bool paused) {
    if (!paused) return;
    Trace::Msg("Application Paused, I will request DataSaving process.");
    if (auto* mng = Mng_Game::Instance(); mng && mng->Saves()) mng->Saves()->SaveLocal(SaveService::kMainSaveKey, true);
}

}  // namespace ew
