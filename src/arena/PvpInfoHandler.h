#pragma once
#include <memory>

#include "combat/PvpOpponent.h"

namespace ew {

// Owns the arena opponent's numbers. Opponents cannot be fetched yet, so the
// opponent stays at level 1 with empty socket and pet blocks.
class PvpInfoHandler : public PvpOpponent {
public:
    static PvpInfoHandler* Instance();
    void Awake() override;
};

}  // namespace ew
