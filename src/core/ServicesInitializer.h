#pragma once
#include "platform/Game.h"

namespace ew {

// Starts the online-services core at start-up and logs how it went. Nothing
// waits for it. The desktop build has no such core, so it reports that.
class ServicesInitializer : public Component {
public:
    void Awake() override;
    bool Finished() const { return _finished; }

private:
    Routine Initialize();
    bool _finished = false;
};

}  // namespace ew
