#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/Enums.h"

namespace ew {

// The authored breath pools of both sides (assets/combat/breath_pools.json):
// which flight paths each pool serves and how many breaths it holds.
class BreathPoolTable {
public:
    static constexpr const char* ASSET_PATH = "combat/breath_pools.json";
    static constexpr int MAX_POOL_SIZE = 256;

    struct Pool {
        std::vector<BreathProperty> paths;
        int size = 0;
    };
    std::vector<Pool> player;
    std::vector<Pool> enemy;

    // Checks that every pool names known paths of one kind (straight or
    // parabolic, as one pool holds breaths of one kind), that its size is
    // 1..256 and that each side serves every flight path, since any skin may
    // fly any of them. On failure: nullopt, and *error names file, record and
    // field.
    static std::optional<BreathPoolTable> Parse(std::string_view text, std::string* error);
    // The table compiled into the game.
    static std::optional<BreathPoolTable> LoadEmbedded(std::string* error);
};

}  // namespace ew
