#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/HeadlessSession.h"

namespace ew {

// Many simulated players at once, for balance work: one game per seed, each on
// a thread of its own with nothing shared, sampled at every game hour.
class BalanceSweep {
public:
    struct Options {
        std::vector<std::uint64_t> seeds;
        double seconds = 3600;  // play time of each run
        int jobs = 0;           // threads; 0: one per core
        BuildSwitches switches = BuildSwitches::FromBuild();
        AutoPlayer::Options player;
        DesignerOverrides overrides;
    };
    // One run at the end of one game hour (the last row of a run may end
    // between hours).
    struct Row {
        std::uint64_t seed = 0;
        double hour = 0;
        int wave = 0;
        int growBody = 0;
        std::int64_t coins = 0, jewels = 0;
        int ownedSkins = 0, soulPieces = 0;
        std::int64_t bossesKilled = 0, bossesFailed = 0, kills = 0;
        bool hardMode = false;
    };
    static const std::vector<std::string>& Columns();
    static std::vector<std::string> Fields(const Row& row);

    // Rows by seed in the order given, then by hour. `progress` is called on
    // the calling thread, now and then, with the runs finished so far. Empty,
    // with `error` set, when a run could not start.
    static std::vector<Row> Run(const Options& options, const std::function<void(int done, int total)>& progress,
                                std::string* error);
};

}  // namespace ew
