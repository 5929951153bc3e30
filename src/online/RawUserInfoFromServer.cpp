/*
 * Turns a reply body into a resume and judges whether it can be used. Parsing checks only the
 * kinds and ranges of values, so an empty object parses well; the validators then decide whether
 * enough is filled in.
 */
#include "online/RawUserInfoFromServer.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace ew {

std::optional<RawUserInfoFromServer> RawUserInfoFromServer::CreateFromJson(std::string_view text) {
    using nlohmann::json;
    // With exceptions turned off, malformed text comes back as a discarded value.
    json obj = json::parse(text, nullptr, false);
    if (obj.is_discarded() || !obj.is_object()) return std::nullopt;
    RawUserInfoFromServer r;
    auto str = [&](const char* key, std::string& out) {
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) return true;
        if (!it->is_string()) return false;
        out = it->get<std::string>();
        return true;
    };
    // Reads through 64 bits so the range can be tested before narrowing: 3000000000 is refused,
    // not wrapped. A fraction such as 3.0 is refused too, as it is not stored as an integer.
    auto num = [&](const char* key, std::int32_t& out) {
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) return true;
        if (!it->is_number_integer()) return false;
        const auto v = it->get<std::int64_t>();
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return false;
        out = static_cast<std::int32_t>(v);
        return true;
    };
    // The chain stops at the first bad field.
    const bool ok = str("_id", r._id) && str("_alias", r._alias) && str("dt", r.dt) && num("aSpd", r.aSpd) &&
                    num("anger", r.anger) && num("bDur", r.bDur) && num("bPool", r.bPool) && num("cDmg", r.cDmg) &&
                    num("grwB", r.grwB) && num("hp", r.hp) && num("pen", r.pen) && num("petSkinID", r.petSkinID) &&
                    num("resi", r.resi) && num("skinID", r.skinID) && num("rank", r.rank);
    if (!ok) return std::nullopt;
    return r;
}

bool RawUserInfoFromServer::ValidateForOpponentResume(const std::string& ownId) const {
    return !_id.empty() && !_alias.empty() && grwB > 0 && _id != ownId;
}

bool RawUserInfoFromServer::ValidateForTopUserResume() const { return !_id.empty() && !_alias.empty(); }

}  // namespace ew
