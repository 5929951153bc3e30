#pragma once
#include "platform/Game.h"

namespace ew {

// The back key (released) and the app's pause: each press closes the topmost
// popup, or else the open floating menu, or else asks whether to quit; pausing saves.
class EscapeKeyHandler : public Component {
public:
    static constexpr const char* kQuitQuestion = "게임을 나갈겁니까?\n<size=24>(5~10초 정도 걸릴 수 있습니다.)</size>";

    static EscapeKeyHandler* Instance();
    bool AnyPopupShutDownByBtnEscape = false;
    // For a popup that closes itself on the back key: true, with the press
    // marked as used, when no popup has closed on this press yet.
    static bool TryClaimBackKeyPress();

    // The quit question, as the back key asks it when nothing else is open to
    // close; the settings' quit button asks it straight away.
    void AskToQuit();
    void QuitGameGracefully();
    bool IsQuitting() const { return _isQuitting; }

    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    void OnBackKey();
    bool _isQuitting = false;
};

}  // namespace ew
