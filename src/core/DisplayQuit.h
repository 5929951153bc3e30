#pragma once
#include "platform/Game.h"
#include "platform/UI.h"

namespace ew {

// "Quitting…" text with its dots running while the last saves go out.
class DisplayQuit : public Component {
public:
    static DisplayQuit* Instance();
    UIText* _txt_displayQuit = nullptr;
    void Show();
    bool IsUnderDisplay() const { return _isUnderDisplay; }

private:
    Routine Animate();
    bool _isUnderDisplay = false;
    RoutineHandle _corout_animate;
    static constexpr double _delayFor200ms = 0.2;
};

}  // namespace ew
