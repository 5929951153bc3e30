#pragma once
#include "platform/Game.h"

namespace ew {

// The device-change dialog of the old phone. A placeholder until the device
// change is built: opening it is logged and it closes at once, as when the
// player cancels before confirming; nothing is uploaded or locked.
class DCPopup : public Component {
public:
    enum class State { NotActivated = 0, Phase_1 = 1, Phase_2 = 2, Phase_3 = 3, Phase_4 = 4 };

    static DCPopup* Instance();
    void Activate();
    State CurState() const { return State::NotActivated; }
    int TimesOpened() const { return _timesOpened; }

private:
    int _timesOpened = 0;
};

}  // namespace ew
