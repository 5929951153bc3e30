#pragma once
#include "platform/Game.h"

namespace ew {

// Holds the static tables for the whole run. The tables register here as they
// are built at start-up.
class DBLocator : public Component {
public:
    static DBLocator* Instance();
    void Awake() override;
};

}  // namespace ew
