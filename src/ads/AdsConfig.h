#pragma once
// The ad accounts and the social share post, as configuration
// (assets/ads/ads.json), and how the simulated networks behave.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/RewardedAds.h"

namespace ew {

class Game;

struct AdsConfig {
    static constexpr const char* kAsset = "ads/ads.json";

    std::string networkAUnitId;
    std::vector<std::string> networkATestDevices;
    std::string networkBGameId, networkBAdUnitId;
    SimulatedRewardedAds::Settings networkA, networkB;
    // The share post in force while no setting file names one.
    std::string sharePostUrl;

    // The shipped file; on a refusal `error` says why and the built-in values stay.
    static AdsConfig Shipped(std::string* error = nullptr);
    static std::optional<AdsConfig> FromText(std::string_view json, std::string* error);

    // Puts both simulated networks in place on `game`, each with its own
    // stream from the game's seed. `fillA`/`fillB` override the file's rates.
    void InstallSimulatedNetworks(Game& game, std::shared_ptr<VideoPresenter> presenter = nullptr,
                                  std::optional<double> fillA = std::nullopt,
                                  std::optional<double> fillB = std::nullopt) const;
};

}  // namespace ew
