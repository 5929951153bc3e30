#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/Enums.h"

namespace ew {

// One row of drop chances in percent; 100 or more means one certain drop per
// full hundred. As a socket table the same fields are bonuses to add.
struct DropChance {
    UnitType theUnitType = UnitType::Any;
    float chance_Coin = 0;
    float chance_Jewel = 0;
    float chance_Item = 0;
    float multiplier_Soulpiece = 0;

    static constexpr const char* kAsset = "economy/drop_chances.json";
    struct Tables {
        std::vector<DropChance> fixed, unfixed;
    };
    static std::optional<Tables> ParseTables(std::string_view text, std::string* error);
    static std::optional<Tables> LoadEmbedded(std::string* error);
};

}  // namespace ew
