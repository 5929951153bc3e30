/*
 * Plays rewarded videos without any ad network, on the clock that Poll hands in. Load and Show
 * only set flags and an end time measured from the last Poll; a later Poll finds the time reached,
 * clears the flag and tells the listener. At most one of loading, ready and showing holds at a
 * time.
 */
#include "platform/RewardedAds.h"

#include "platform/Trace.h"

namespace ew {

// The same game seed gives each network a different but repeatable stream.
std::uint64_t RewardedAdsSeed(std::uint64_t gameSeed, AdNetwork network) {
    return gameSeed ^ (network == AdNetwork::A ? 0x6164734E6574410Aull : 0x6164734E6574420Bull);
}

SimulatedRewardedAds::SimulatedRewardedAds(std::string name, Settings settings, std::uint64_t seed)
    : _name(std::move(name)), _settings(settings), _dice(seed) {
    // The settings were copied as given; this brings the rate into 0 to 1.
    SetFillRate(settings.fillRate);
}

void SimulatedRewardedAds::Load(std::string_view adUnit) {
    if (_loading || _ready || _showing) return;
    EngineLog::Info("Ads {}: loading a video for {}", _name, adUnit);
    _loading = true;
    _loadDoneAt = _now + _settings.loadSeconds;
}

bool SimulatedRewardedAds::Show() {
    if (!_ready || _showing) return false;
    // The video is used up here, so the next Show needs a new Load.
    _ready = false;
    _showing = true;
    _skipped = false;
    _videoEndsAt = _now + _settings.videoSeconds;
    ++_videosShown;
    EngineLog::Info("Ads {}: a video of {:.0f} s starts", _name, _settings.videoSeconds);
    if (_presenter) _presenter->Begin(*this);
    return true;
}

void SimulatedRewardedAds::Skip() {
    if (_showing) _skipped = true;
}

double SimulatedRewardedAds::SecondsLeft() const {
    if (!_showing) return 0;
    const double left = _videoEndsAt - _now;
    return left > 0 ? left : 0;
}

void SimulatedRewardedAds::Poll(double now) {
    _now = now;
    if (_loading && now >= _loadDoneAt) {
        _loading = false;
        // Drawn whether or not the chance is certain, so a rate changes the
        // outcome of a load and never the draws of the loads after it.
        const bool filled = _dice.Value01HalfOpen() < _settings.fillRate;
        // The draw is below 1, so a rate of 1 always fills and a rate of 0 never does.
        _ready = filled;
        if (_listener) {
            if (filled) _listener->OnVideoLoaded();
            else _listener->OnVideoFailedToLoad("no video to show now");
        }
    }
    if (_showing && (_skipped || now >= _videoEndsAt)) {
        // Cleared before the callbacks, so the listener may call Load from OnVideoEnded.
        _showing = false;
        const VideoEnd end = _skipped ? VideoEnd::Skipped : VideoEnd::Finished;
        EngineLog::Info("Ads {}: the video was {}", _name, end == VideoEnd::Finished ? "watched to the end" : "closed early");
        if (_presenter) _presenter->End(*this);
        if (_listener) _listener->OnVideoEnded(end);
    }
}

}  // namespace ew
