/*
 * Reads the ad settings from JSON and sets up a simulated ad network for each of the two slots.
 * Shipped fetches the asset and hands its text to FromText, which runs a short-lived AdsReader
 * that stops at the first key or value it refuses. A refused text yields no config at all, and
 * Shipped then falls back to a default-built one. InstallSimulatedNetworks works from a config
 * already filled and gives the finished networks to the game.
 */
#include "ads/AdsConfig.h"

#include "data/AssetReader.h"
#include "platform/Assets.h"
#include "platform/Browser.h"
#include "platform/Game.h"
#include "platform/Trace.h"

namespace ew {

namespace {

class AdsReader : AssetReader {
public:
    explicit AdsReader(std::string* error) : AssetReader(error) { SetFile(AdsConfig::kAsset); }

    // Fills `out` as it goes, so after a false return it may be half written and must be thrown
    // away, as FromText does.
    bool Read(std::string_view text, AdsConfig& out) {
        json root;
        if (!ParseObject(std::string(text), root)) return false;
        if (!OnlyKeys(root, "", {"networkA", "networkB", "sharePostUrl"})) return false;
        const json* a = Object(root, "networkA");
        // networkB is looked up only once networkA was found, so the single test of `b` covers
        // both, and `a` is not null past it.
        const json* b = a ? Object(root, "networkB") : nullptr;
        if (!b) return false;
        if (!OnlyKeys(*a, "networkA.", {"rewardedVideoUnitId", "testDevices", "fillRate", "loadSeconds", "videoSeconds"}) ||
            !Str(*a, "networkA.", "rewardedVideoUnitId", out.networkAUnitId) || !Devices(*a, out.networkATestDevices) ||
            !Simulation(*a, "networkA.", out.networkA))
            return false;
        if (!OnlyKeys(*b, "networkB.", {"gameId", "adUnitId", "fillRate", "loadSeconds", "videoSeconds"}) ||
            !Str(*b, "networkB.", "gameId", out.networkBGameId) || !Str(*b, "networkB.", "adUnitId", out.networkBAdUnitId) ||
            !Simulation(*b, "networkB.", out.networkB))
            return false;
        if (!Str(root, "", "sharePostUrl", out.sharePostUrl)) return false;
        if (!IsWebAddress(out.sharePostUrl)) return Fail("sharePostUrl", "'" + out.sharePostUrl + "' is not an http(s) address");
        return true;
    }

private:
    // Null stands for a missing field as well as for one of the wrong type.
    const json* Object(const json& root, const char* key) {
        const json* v = Field(root, "", key);
        if (v && !v->is_object()) {
            Fail(key, "must be an object");
            return nullptr;
        }
        return v;
    }
    bool Devices(const json& a, std::vector<std::string>& out) {
        const json* v = Field(a, "networkA.", "testDevices");
        if (!v) return false;
        if (!v->is_array()) return Fail("networkA.testDevices", "must be a list of texts");
        for (const auto& d : *v) {
            if (!d.is_string()) return Fail("networkA.testDevices", "must be a list of texts");
            out.push_back(d.get<std::string>());
        }
        return true;
    }
    // The fill rate is a share from 0 to 1, not a percentage: 0.35 is logged as 35% when the
    // networks are installed.
    bool Simulation(const json& n, const std::string& prefix, SimulatedRewardedAds::Settings& out) {
        return Num(n, prefix, "fillRate", out.fillRate, 0, 1) && Num(n, prefix, "loadSeconds", out.loadSeconds, 0, 60) &&
               Num(n, prefix, "videoSeconds", out.videoSeconds, 1, 120);
    }
};

}  // namespace

std::optional<AdsConfig> AdsConfig::FromText(std::string_view text, std::string* error) {
    AdsConfig config;
    // The reason is collected locally so that callers may pass a null `error`, and theirs is
    // written only on a refusal.
    std::string why;
    if (AdsReader(&why).Read(text, config)) return config;
    if (error) *error = why;
    return std::nullopt;
}

AdsConfig AdsConfig::Shipped(std::string* error) {
    const auto text = FindAsset(kAsset);
    if (!text) {
        if (error) *error = std::string("assets/") + kAsset + ": missing";
        return {};
    }
    auto config = FromText(*text, error);
    return config ? *config : AdsConfig{};
}

void AdsConfig::InstallSimulatedNetworks(Game& game, std::shared_ptr<VideoPresenter> presenter, std::optional<double> fillA,
                                         std::optional<double> fillB) const {
    // Both networks start from the same game seed; passing the network along with it is what tells
    // their streams apart.
    const std::uint64_t seed = game.random().SeedValue();
    for (AdNetwork n : {AdNetwork::A, AdNetwork::B}) {
        const bool isA = n == AdNetwork::A;
        auto ads = std::make_unique<SimulatedRewardedAds>(isA ? "A" : "B", isA ? networkA : networkB, RewardedAdsSeed(seed, n));
        // The override comes before the log line, so the log shows the rate in force.
        if (const auto& fill = isA ? fillA : fillB) ads->SetFillRate(*fill);
        ads->SetPresenter(presenter);
        EngineLog::Info("Ads {}: simulated, {:.0f}% of loads find a video of {:.0f} s", isA ? "A" : "B",
                        ads->GetSettings().fillRate * 100, ads->GetSettings().videoSeconds);
        // Ownership moves to the game here, so `ads` must not be used after this line.
        game.SetRewardedAds(n, std::move(ads));
    }
}

}  // namespace ew
