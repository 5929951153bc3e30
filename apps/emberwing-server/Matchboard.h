#pragma once
// The arena's board: a generated opponent of fixed strength at every rank,
// so a new player meets dragons of its own strength even on an empty server.
// Strength falls with the rank: the game's strongest dragon at rank 1, a
// beginner at the last rank, most of the board low to middling.
#include <cstdint>

#include "Store.h"

namespace ew::server {

class Matchboard {
public:
    static constexpr int kDefaultSize = 80000;

    // The opponent standing at `rank` (1..size) when nobody holds it.
    static Resume Generated(int rank, int size);
    static std::int64_t GeneratedPower(int rank, int size) { return Generated(rank, size).CombatPower(); }
    // The rank whose generated opponent's power is closest to `power`.
    static int RankForPower(std::int64_t power, int size);
};

}  // namespace ew::server
