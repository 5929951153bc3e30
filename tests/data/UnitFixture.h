/*
 * Builds the five JSON texts that make up a minimal valid unit table, keyed by file name, ready to
 * be handed to the loader. Shared fragments for breath and visuals are spliced into each record,
 * and a small lambda writes the dragon-shaped ones. Tests break the result by replacing exact
 * substrings, so spacing, field order and record order matter as much as the values. The argument
 * replaces the sockets of Dra_Red alone.
 */
#pragma once
// A small unit table for tests: three templates' worth of data in one.
#include <map>
#include <string>

namespace ew {

// A small but complete unit table.
inline std::map<std::string, std::string> UnitFixture(const std::string& redSockets = R"([{"effect": "CoinDropAmountByPercent", "figure": 10}])") {
    // Only sprites and property are given, so the other breath settings, such as radius and speed,
    // fall to the loader's defaults.
    const std::string breath =
        R"("breath": {"sprite00": "breath_fire", "sprite01": "breath_fire_big", "property": "Linear_VertOffset"})";
    const std::string visual = R"("visual": {"template": "dragon_small", "colors": ["#e05a3c", "#f5c26b", "#3a2a20"]})";
    // Pets and the dark lady go through this too, as their records have the same fields. Price is
    // left out on purpose of the default check. The arguments are pasted in unescaped, so names
    // must hold no quotes and sockets must already be valid JSON.
    auto dragon = [&](const char* skin, const char* grade, bool mandatory, std::string sockets =
                                                                              R"([{"effect": "CoinDropAmountByPercent", "figure": 10}])") {
        return std::string(R"({"skin": ")") + skin + R"(", "grade": ")" + grade + R"(", "mandatory": )" +
               (mandatory ? "true" : "false") +
               R"(, "nameKo": "드래곤", "desc": "", "priceUnit": "Jewel", "soulPieceDropChance": 1.5,
                  "maxDropFailureCount": 200, )" +
               breath + ", " + visual + R"(, "sockets": )" + sockets + "}";
    };
    // The order of dragons is relied on by expected errors: Dra_Basic_Baby is record 0, Dra_Red 1
    // and Dra_Blue 2. Slime is written out by hand because a monster with a sockets field is
    // refused, even when the list is empty.
    return {
        {"templates.json", R"({"templates": [{"name": "dragon_small", "body": "dragon", "size": [2.2, 1.8],
            "firePoints": [[1.0, 0.3], [1.0, 0.0], [0.9, -0.2]], "healthBarPoint": [0, 1.3],
            "trigger": {"shape": "circle", "radius": 0.8, "offset": [0.2, 0.1]},
            "states": {"IsAvatar": 0, "IsEnemy": 0, "Fire": 0.25, "Blown": 1.2, "Hit": 0.15, "Die": 0.6},
            "positions": {"avatar": [-6.2, -1.6], "enemy": [5.5, -1.9], "boss": [5.0, -1.2],
                          "avatarPet": [-7.8, 0.8], "enemyPet": [7.8, 0.8]},
            "bossScale": [1.5, 1.5], "petScale": [0.5, 0.5]}]})"},
        {"dragons.json", "{\"dragons\": [" + dragon("Dra_Basic_Baby", "DefalutOwned", true) + "," +
                             dragon("Dra_Red", "Rare", true, redSockets) + "," + dragon("Dra_Blue", "Rare", false) + "," +
                             dragon("Dra_Sleep", "Normal", true) + "," + dragon("Pet_Sleep", "Normal", true) + "]}"},
        {"pets.json", "{\"pets\": [" + dragon("Pet_Sleep", "Normal", true) + "]}"},
        {"enemies.json", R"({"enemies": [{"skin": "Slime", "grade": "NotCollectableSkin", "mandatory": false,
            "nameKo": "슬라임", "desc": "", "priceUnit": "Unknown", "soulPieceDropChance": 0,
            "maxDropFailureCount": 0, )" +
                             breath + ", " + visual + "}]}"},
        {"special.json", "{\"darkLady\": " +
                             [&] {
                                 // Marked not mandatory, so the count of mandatory skins for the
                                 // DarkLady grade comes to zero.
                                 std::string d = dragon("DarkLady", "DarkLady", false);
                                 return d;
                             }() +
                             R"(, "goldPig": {"nameKo": "황금 돼지", )" + visual + "}}"},
    };
}

}  // namespace ew
