#pragma once
#include <functional>

#include "platform/Object.h"

namespace ew {

// Turns an ordinary episode page by itself when the reader has done nothing for
// a while. It counts real time: the game's clock stands still in an episode.
class EpiIdleClicker : public Component {
public:
    static constexpr float kIdleSeconds = 10.0f;

    void ResetIdleClickerTimer() { _idleClickerTimer = 0; }
    float IdleClickerTimer() const { return _idleClickerTimer; }
    // What the reader's touch on the board does (the episode manager's
    // OnPressed_BtnText); whoever places the board binds it.
    void SetTouchAction(std::function<void()> action) { _touch = std::move(action); }

    void Update() override;

private:
    float _idleClickerTimer = 0;
    std::function<void()> _touch;
};

}  // namespace ew
