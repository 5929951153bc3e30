#pragma once
#include "platform/Game.h"

namespace ew {

class Animator;

// A full-screen cover that takes every touch while the game waits on
// something that must not be interrupted (a device change).
class LoadingBlocker : public Component {
public:
    LoadingBlocker(GameObject* background, Animator* animator) : _r_background(background), _r_animator(animator) {}

    void LockScreen();
    void UnlockScreen();
    bool IsLocked() const { return _r_background && _r_background->ActiveSelf(); }

private:
    GameObject* _r_background;
    Animator* _r_animator;
};

}  // namespace ew
