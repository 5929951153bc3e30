#pragma once
// The operators' setting file: what they can tune without an update.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ew {

struct Coupon {
    std::string code;
    std::string userName;  // part of the alias that may redeem it; empty for anyone
    std::int32_t minLvlToUse = 0;
    std::int64_t numCoin = 0;
    std::int32_t numJewel = 0;
    std::vector<std::int32_t> itemIDs;
    std::vector<std::int32_t> itemQties;
    std::int32_t draSkinID = 0;
};

struct Setting {
    std::int32_t date = 0;
    std::int32_t leaderboardSize = 0;
    std::int32_t MatchboardSize = 0;
    float adsNetworkBRatio = 0;
    float adsNetworkARatio = 0;
    float adsNetworkCRatio = 0;
    std::string fbSharePostUrl;
    std::vector<double> rankTierDistribution;
    std::vector<std::string> announcement;
    std::string minCompatVer;
    std::string gatewayFunc;
    std::string gateway2Func;
    Coupon dailyCoupon;
    Coupon individualCoupon;

    // None, after a warning, when the text is not a JSON object of these
    // fields; a key of the wrong type spoils the whole file (a failed attempt),
    // a missing one keeps its neutral value.
    static std::optional<Setting> Create(std::string_view json);
    static bool Validate(const Setting* setting);
    static bool Validate(const std::optional<Setting>& setting) { return Validate(setting ? &*setting : nullptr); }
    // The built-in setting; the coupons only get their codes emptied.
    // `gatewayAddress` stands for the operators' endpoint when no file came.
    void SetAsDefaultValue(const std::string& gatewayAddress, const std::string& sharePostAddress);
};

}  // namespace ew
