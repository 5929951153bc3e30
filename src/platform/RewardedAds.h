#pragma once
// Rewarded videos from an ad network. A network loads one video at a time and
// shows it when asked; what the player did with it (watched it to the end,
// closed it early, or it never played) is reported to the listener, always
// inside a later Poll on the game thread, never inside Load or Show.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Random.h"

namespace ew {

// The two networks the game asks for videos.
enum class AdNetwork { A = 0, B = 1 };

class RewardedAds {
public:
    enum class VideoEnd { Finished, Skipped, Failed };

    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void OnVideoLoaded() = 0;
        virtual void OnVideoFailedToLoad(const std::string& why) = 0;
        // Exactly once for every Show that returned true.
        virtual void OnVideoEnded(VideoEnd end) = 0;
    };

    virtual ~RewardedAds() = default;
    // One listener at a time; nullptr leaves the reports unheard.
    void SetListener(Listener* l) { _listener = l; }
    Listener* CurrentListener() const { return _listener; }

    virtual std::string_view Name() const = 0;
    // Starts loading a video for `adUnit`, unless one is ready, loading or playing.
    virtual void Load(std::string_view adUnit) = 0;
    virtual bool IsLoading() const = 0;
    virtual bool IsReady() const = 0;
    virtual bool IsShowing() const = 0;
    // Plays the ready video; false, with nothing reported, when none is ready.
    virtual bool Show() = 0;
    // `nowRealSeconds` is the game's unscaled clock.
    virtual void Poll(double nowRealSeconds) = 0;

protected:
    Listener* _listener = nullptr;
};

class SimulatedRewardedAds;

// What the player sees while a simulated video plays. Without one (headless
// runs) the player watches every video to the end.
class VideoPresenter {
public:
    virtual ~VideoPresenter() = default;
    virtual void Begin(SimulatedRewardedAds& video) = 0;
    virtual void End(SimulatedRewardedAds& video) = 0;
};

// A network without a network: a load takes `loadSeconds` and finds a video
// with the chance `fillRate`, drawn from its own random stream (so asking for
// videos never moves the game's own draws); a video lasts `videoSeconds`.
class SimulatedRewardedAds : public RewardedAds {
public:
    struct Settings {
        double fillRate = 1.0;
        double loadSeconds = 1.0;
        double videoSeconds = 15.0;
    };

    SimulatedRewardedAds(std::string name, Settings settings, std::uint64_t seed);
    void SetPresenter(std::shared_ptr<VideoPresenter> p) { _presenter = std::move(p); }
    const Settings& GetSettings() const { return _settings; }
    void SetFillRate(double f) { _settings.fillRate = f < 0 ? 0 : (f > 1 ? 1 : f); }

    std::string_view Name() const override { return _name; }
    void Load(std::string_view adUnit) override;
    bool IsLoading() const override { return _loading; }
    bool IsReady() const override { return _ready; }
    bool IsShowing() const override { return _showing; }
    bool Show() override;
    void Poll(double nowRealSeconds) override;

    // The player closes the video before its end: no reward.
    void Skip();
    double SecondsLeft() const;
    int VideosShown() const { return _videosShown; }

private:
    std::string _name;
    Settings _settings;
    Random _dice;
    std::shared_ptr<VideoPresenter> _presenter;
    double _now = 0;
    bool _loading = false, _ready = false, _showing = false, _skipped = false;
    double _loadDoneAt = 0, _videoEndsAt = 0;
    int _videosShown = 0;
};

// The seed of a network's own stream, from the game's seed.
std::uint64_t RewardedAdsSeed(std::uint64_t gameSeed, AdNetwork network);

}  // namespace ew
