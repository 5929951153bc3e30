/*
 * Turns the JSON text of the breath pools into a checked table, or into nothing plus one message
 * about the first fault found. LoadEmbedded fetches the text and hands it to Parse, which checks
 * the top level and lets a Reader go through the player side and then the enemy side, pool by
 * pool. Each check returns at once on failure, so a half-filled table never reaches the caller.
 */
#include "combat/BreathPoolTable.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "combat/EachBreathPool.h"
#include "platform/Assets.h"

namespace ew {

using nlohmann::json;

namespace {

// The paths each side must cover. A new flight path has to be added here too, or a side without a
// pool for it would still pass.
constexpr BreathProperty kAllPaths[] = {BreathProperty::Linear_VertOffset, BreathProperty::Linear_Bottom,
                                        BreathProperty::Parabolic, BreathProperty::Parabolic_High};

// Holds the caller's error pointer, which may be null, so that the nested checks can report
// without passing it along.
class Reader {
public:
    explicit Reader(std::string* error) : _error(error) {}

    // Returns false in every case so that a check can report and leave in one statement. Empty
    // parts are left out; a full message reads "assets/combat/breath_pools.json: record player[0]:
    // field 'size': 0 is out of range (1 .. 256)".
    bool Fail(const std::string& record, const std::string& field, const std::string& what) {
        if (_error) {
            std::string where = fmt::format("assets/{}", BreathPoolTable::ASSET_PATH);
            if (!record.empty()) where += fmt::format(": record {}", record);
            if (!field.empty()) where += fmt::format(": field '{}'", field);
            *_error = fmt::format("{}: {}", where, what);
        }
        return false;
    }

    bool ReadSide(const json& root, const char* side, std::vector<BreathPoolTable::Pool>& out) {
        auto it = root.find(side);
        if (it == root.end()) return Fail("", side, "is missing");
        if (!it->is_array() || it->empty()) return Fail("", side, "must be a non-empty list of pools");
        for (std::size_t i = 0; i < it->size(); ++i) {
            BreathPoolTable::Pool pool;
            if (!ReadPool((*it)[i], fmt::format("{}[{}]", side, i), pool)) return false;
            out.push_back(std::move(pool));
        }
        // Runs only after all pools of the side are read, as the paths may be spread over several
        // of them.
        for (BreathProperty path : kAllPaths) {
            bool served = std::any_of(out.begin(), out.end(), [&](const BreathPoolTable::Pool& p) {
                return std::find(p.paths.begin(), p.paths.end(), path) != p.paths.end();
            });
            if (!served) return Fail("", side, fmt::format("no pool serves the flight path '{}'", ToString(path)));
        }
        return true;
    }

    bool ReadPool(const json& obj, const std::string& record, BreathPoolTable::Pool& pool) {
        if (!obj.is_object()) return Fail(record, "", "must be an object");
        // Comes before the checks for missing fields, so a misspelt "sizes" is reported as unknown
        // rather than as a missing "size".
        for (auto& [key, value] : obj.items())
            if (key != "paths" && key != "size") return Fail(record, key, "unknown field");

        auto paths = obj.find("paths");
        if (paths == obj.end()) return Fail(record, "paths", "is missing");
        if (!paths->is_array() || paths->empty()) return Fail(record, "paths", "must be a non-empty list");
        for (std::size_t i = 0; i < paths->size(); ++i) {
            const std::string field = fmt::format("paths[{}]", i);
            const json& v = (*paths)[i];
            BreathProperty path{};
            if (!v.is_string()) return Fail(record, field, "must be a text");
            const std::string name = v.get<std::string>();
            // Unknown is refused even if its name converts, because no pool can serve it.
            if (!FromString(name, path) || path == BreathProperty::Unknown)
                return Fail(record, field, fmt::format("'{}' is not a flight path", name));
            // Looks only within this pool; the same path in two pools of a side is accepted.
            if (std::find(pool.paths.begin(), pool.paths.end(), path) != pool.paths.end())
                return Fail(record, field, fmt::format("'{}' is listed twice", name));
            // Comparing with the first path is enough, since every path accepted after it has
            // already matched it. EachBreathPool::Create also picks the kind of all its breaths
            // from that first path.
            if (!pool.paths.empty() &&
                EachBreathPool::FliesOnParabola(path) != EachBreathPool::FliesOnParabola(pool.paths.front()))
                return Fail(record, field,
                            fmt::format("'{}' does not fly on the same kind of breath as '{}'", name,
                                        ToString(pool.paths.front())));
            pool.paths.push_back(path);
        }

        auto size = obj.find("size");
        if (size == obj.end()) return Fail(record, "size", "is missing");
        if (!size->is_number_integer()) return Fail(record, "size", "must be a whole number");
        // Read as 64 bits and narrowed only after the range check; narrowed first, 4294967297
        // could turn into 1 and pass.
        const auto n = size->get<std::int64_t>();
        if (n < 1 || n > BreathPoolTable::MAX_POOL_SIZE)
            return Fail(record, "size", fmt::format("{} is out of range (1 .. {})", n, BreathPoolTable::MAX_POOL_SIZE));
        pool.size = static_cast<int>(n);
        return true;
    }

private:
    std::string* _error;
};

}  // namespace

std::optional<BreathPoolTable> BreathPoolTable::Parse(std::string_view text, std::string* error) {
    Reader reader(error);
    // The false turns exceptions off: bad syntax yields a discarded value, which is tested next.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        reader.Fail("", "", "not a JSON object (syntax error)");
        return std::nullopt;
    }
    for (auto& [key, value] : root.items())
        if (key != "player" && key != "enemy") {
            reader.Fail("", key, "unknown field");
            return std::nullopt;
        }
    BreathPoolTable table;
    // The enemy side is read only if the player side passed.
    if (!reader.ReadSide(root, "player", table.player) || !reader.ReadSide(root, "enemy", table.enemy))
        return std::nullopt;
    return table;
}

std::optional<BreathPoolTable> BreathPoolTable::LoadEmbedded(std::string* error) {
    auto text = FindAsset(ASSET_PATH);
    if (!text) {
        if (error) *error = fmt::format("assets/{}: file is missing", ASSET_PATH);
        return std::nullopt;
    }
    return Parse(*text, error);
}

}  // namespace ew
