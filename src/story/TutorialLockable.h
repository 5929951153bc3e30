#pragma once
#include "data/Enums.h"

namespace ew {

// A main-screen button that the tutorial keeps dark until the player gets to
// it. The lock is the tutorial's own: whatever else decides whether the
// button can be used (an affordable price, the place, a menu that exists)
// still decides it once the tutorial lets go.
class TutorialLockable {
public:
    virtual BtnName TutBtnName() const = 0;
    virtual void SetUnlockedByTutorial(bool unlocked) = 0;

protected:
    ~TutorialLockable() = default;
};

}  // namespace ew
