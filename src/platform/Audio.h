#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ew {

// Sound output by clip name. The desktop app plugs in a real mixer; headless
// runs and tests use NullAudio, which only remembers what was asked of it.
class AudioOut {
public:
    virtual ~AudioOut() = default;
    virtual void PlayOneShot(std::string_view clip, float volume = 1.0f) = 0;
    // A source plays one clip at a time (music, loops); sources are numbered by the game.
    virtual void PlayOnSource(int source, std::string_view clip, bool loop, float volume = 1.0f) = 0;
    virtual void StopSource(int source) = 0;
    virtual void SetMuted(bool muted) = 0;
    virtual bool Muted() const = 0;
    // The player's sound-effect switch: one-shot clips only. Sources (music,
    // loops) are the game's to stop; an output without it plays on.
    virtual void SetEffectsMuted(bool /*muted*/) {}
    virtual bool EffectsMuted() const { return false; }
};

class NullAudio : public AudioOut {
public:
    struct Call {
        std::string what, clip;
        int source = -1;
        bool loop = false;
    };
    void PlayOneShot(std::string_view clip, float) override {
        if (!_effectsMuted) Record({"oneshot", std::string(clip)});
    }
    void PlayOnSource(int source, std::string_view clip, bool loop, float) override {
        Record({"play", std::string(clip), source, loop});
    }
    void StopSource(int source) override { Record({"stop", "", source}); }
    void SetMuted(bool m) override { _muted = m; }
    bool Muted() const override { return _muted; }
    void SetEffectsMuted(bool m) override { _effectsMuted = m; }
    bool EffectsMuted() const override { return _effectsMuted; }
    const std::vector<Call>& Calls() const { return _calls; }

private:
    // Bounded so a long headless run does not grow without end.
    void Record(Call c) {
        if (_calls.size() >= 256) _calls.erase(_calls.begin(), _calls.begin() + 128);
        _calls.push_back(std::move(c));
    }
    std::vector<Call> _calls;
    bool _muted = false;
    bool _effectsMuted = false;
};

}  // namespace ew
