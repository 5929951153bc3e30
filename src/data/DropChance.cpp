/*
 * Reads the drop chances from a JSON asset into two tables, fixed and unfixed. LoadEmbedded finds
 * the text and ParseTables checks it row by row. The first problem ends the read with no tables at
 * all, so callers never see a half-filled result.
 */
#include "data/DropChance.h"

#include <cmath>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/Assets.h"

namespace ew {

std::optional<DropChance::Tables> DropChance::ParseTables(std::string_view text, std::string* error) {
    // Returns nullopt so that each check can report and leave in one statement; a null error only
    // drops the message.
    auto fail = [&](const std::string& where, const std::string& what) -> std::optional<Tables> {
        if (error) *error = fmt::format("assets/{}: {}{}", kAsset, where.empty() ? "" : where + ": ", what);
        return std::nullopt;
    };
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return fail("", "not a JSON object");
    Tables t;
    // Both arrays must be present and pass the same checks; an empty array is accepted and gives
    // an empty table.
    for (auto [key, out] : {std::pair<const char*, std::vector<DropChance>*>{"fixed", &t.fixed}, {"unfixed", &t.unfixed}}) {
        if (!root.contains(key) || !root[key].is_array()) return fail(key, "missing array");
        // Created anew for each array, so a unit type may appear once in fixed and once in
        // unfixed.
        std::set<UnitType> seen;
        int index = 0;
        for (const auto& rec : root[key]) {
            // Counts from zero, so the second record of the first array is reported as "fixed[1]".
            const std::string where = fmt::format("{}[{}]", key, index++);
            if (!rec.is_object()) return fail(where, "not an object");
            DropChance row;
            if (!rec.contains("unitType") || !rec["unitType"].is_string() ||
                !FromString(rec["unitType"].get<std::string>(), row.theUnitType))
                return fail(where, "unitType: not a unit type");
            if (!seen.insert(row.theUnitType).second) return fail(where, "unitType: second row");
            for (auto [field, dst] : {std::pair<const char*, float*>{"coin", &row.chance_Coin},
                                      {"jewel", &row.chance_Jewel},
                                      {"item", &row.chance_Item},
                                      {"soulPieceMultiplier", &row.multiplier_Soulpiece}}) {
                if (!rec.contains(field) || !rec[field].is_number()) return fail(where, std::string(field) + ": missing");
                const double v = rec[field].get<double>();
                // Checked as a double before narrowing to float; 0 and 100000 themselves are
                // allowed.
                if (!std::isfinite(v) || v < 0 || v > 100000) return fail(where, std::string(field) + ": out of range");
                *dst = static_cast<float>(v);
            }
            // Reached only when the type and all four numbers were valid.
            out->push_back(row);
        }
    }
    return t;
}

std::optional<DropChance::Tables> DropChance::LoadEmbedded(std::string* error) {
    auto text = FindAsset(kAsset);
    if (!text) {
        if (error) *error = fmt::format("assets/{}: file is missing", kAsset);
        return std::nullopt;
    }
    return ParseTables(*text, error);
}

}  // namespace ew
