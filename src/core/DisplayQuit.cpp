#include "core/DisplayQuit.h"

namespace ew {

DisplayQuit* DisplayQuit::Instance() { return InstanceOf<DisplayQuit>(); }

void DisplayQuit::Show() {
    if (_txt_displayQuit) _txt_displayQuit->gameObject().SetActive(true);
    if (_isUnderDisplay) return;
    _isUnderDisplay = true;
    _corout_animate = StartRoutine(Animate());
}

// Real time: the game clock may be frozen by an episode while quitting.
Routine DisplayQuit::Animate() {
    for (;;) {
        for (const char* step : {"게임 종료 중", "게임 종료 중.", "게임 종료 중..", "게임 종료 중...."}) {
            if (_txt_displayQuit) _txt_displayQuit->SetText(step);
            co_await WaitRealSeconds(_delayFor200ms);
        }
    }
}

}  // namespace ew
