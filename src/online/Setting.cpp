/*
 * Turns the operators' JSON text into a Setting, supplies the built-in values, and holds the test
 * that tells a usable setting from an unfilled one. Create parses the text and copies it key by
 * key through Field, with ReadCoupon doing the same for the two nested coupons; a json exception
 * from any of these steps ends in the one catch, so the caller gets a whole Setting or none.
 * Create does not call Validate: a file without a leaderboardSize is still returned, and fails
 * only when Validate is asked.
 */
#include "online/Setting.h"

#include <nlohmann/json.hpp>

#include "platform/Trace.h"

namespace ew {
namespace {

using nlohmann::json;

// Reads `key` into `out` when present and of the right kind; throws
// json::type_error otherwise, which spoils the whole file.
template <typename T>
void Field(const json& obj, const char* key, T& out) {
    auto it = obj.find(key);
    // An explicit null counts as absent: `out` keeps the value it had.
    if (it == obj.end() || it->is_null()) return;
    if constexpr (std::is_same_v<T, std::string>) {
        out = it->template get<std::string>();
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!it->is_number()) throw json::type_error::create(302, std::string(key) + " is not a number", nullptr);
        out = it->template get<T>();
    } else if constexpr (std::is_integral_v<T>) {
        // Plain conversion would cut 2.5 down to 2; this refuses it, and also refuses 3.0, which
        // JSON parsing stores as a floating-point number.
        if (!it->is_number_integer()) throw json::type_error::create(302, std::string(key) + " is not an integer", nullptr);
        out = it->template get<T>();
    } else {
        out = it->template get<T>();
    }
}

Coupon ReadCoupon(const json& obj) {
    Coupon c;
    // find() on a value that is not an object reports "absent" for each key, so without this a
    // coupon given as text would pass as an empty coupon.
    if (!obj.is_object()) throw json::type_error::create(302, "a coupon is not an object", nullptr);
    Field(obj, "code", c.code);
    Field(obj, "userName", c.userName);
    Field(obj, "minLvlToUse", c.minLvlToUse);
    Field(obj, "numCoin", c.numCoin);
    Field(obj, "numJewel", c.numJewel);
    Field(obj, "itemIDs", c.itemIDs);
    Field(obj, "itemQties", c.itemQties);
    Field(obj, "draSkinID", c.draSkinID);
    return c;
}

}  // namespace

std::optional<Setting> Setting::Create(std::string_view text) {
    try {
        const json obj = json::parse(text);
        // Text such as [] is valid JSON; without this it would give a Setting of neutral values
        // instead of a failure.
        if (!obj.is_object()) throw json::type_error::create(302, "the setting is not an object", nullptr);
        Setting s;
        Field(obj, "date", s.date);
        Field(obj, "leaderboardSize", s.leaderboardSize);
        Field(obj, "MatchboardSize", s.MatchboardSize);
        Field(obj, "adsNetworkBRatio", s.adsNetworkBRatio);
        Field(obj, "adsNetworkARatio", s.adsNetworkARatio);
        Field(obj, "adsNetworkCRatio", s.adsNetworkCRatio);
        Field(obj, "fbSharePostUrl", s.fbSharePostUrl);
        Field(obj, "rankTierDistribution", s.rankTierDistribution);
        Field(obj, "announcement", s.announcement);
        Field(obj, "minCompatVer", s.minCompatVer);
        Field(obj, "gatewayFunc", s.gatewayFunc);
        Field(obj, "gateway2Func", s.gateway2Func);
        if (auto it = obj.find("dailyCoupon"); it != obj.end() && !it->is_null()) s.dailyCoupon = ReadCoupon(*it);
        if (auto it = obj.find("individualCoupon"); it != obj.end() && !it->is_null()) s.individualCoupon = ReadCoupon(*it);
        return s;
    } catch (const json::exception& e) {
        EngineLog::Warning("Error during interprete jsoned setting ! : {}", e.what());
        return std::nullopt;
    }
}

// 0 is the neutral value of leaderboardSize, so a file that leaves it out is rejected here, as is
// a null pointer.
bool Setting::Validate(const Setting* setting) { return setting && setting->leaderboardSize > 0; }

void Setting::SetAsDefaultValue(const std::string& gatewayAddress, const std::string& sharePostAddress) {
    date = 201007;
    leaderboardSize = 5894;
    MatchboardSize = 80000;
    adsNetworkBRatio = 0.1f;
    adsNetworkARatio = 0.4f;
    adsNetworkCRatio = 0.5f;
    fbSharePostUrl = sharePostAddress;
    rankTierDistribution = {0.02, 0.036, 0.085, 0.145, 0.25, 0.4, 0.6, 0.85, 1.2,
                            1.55, 1.9, 2.635, 3.635, 5.0, 7.0, 9.0, 12.0, 100.0};
    announcement.clear();
    minCompatVer = "1.0.0";
    gatewayFunc = gatewayAddress;
    gateway2Func = gatewayAddress;
    dailyCoupon.code.clear();
    individualCoupon.code.clear();
}

}  // namespace ew
