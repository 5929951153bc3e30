#pragma once
#include "savedata/PvpPacket.h"

namespace ew {

// One finished arena battle. The opponent is copied so that later changes to
// the live opponent never rewrite history.
struct BattleResult {
    bool didWin = false;
    bool triedRevenge = false;  // a revenge battle was already started from this entry
    bool isRevenge = false;     // this battle was itself a revenge
    PvpPacket m_pvpPacket;

    BattleResult() = default;
    BattleResult(bool didIWin, bool isRevenge_, const PvpPacket& packetToUse)
        : didWin(didIWin), isRevenge(isRevenge_), m_pvpPacket(packetToUse) {}

    bool operator==(const BattleResult&) const = default;
};

}  // namespace ew
