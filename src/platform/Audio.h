#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ew {

// What a source plays for the player's two switches: the music switch silences
// the music sources, the sound switch the effect sources and every one-shot.
enum class SoundBus { Effects, Music };

// Sound output by clip name. The desktop app plugs in a real mixer; headless
// runs and tests use NullAudio, which only remembers what was asked of it.
class AudioOut {
public:
    virtual ~AudioOut() = default;
    // A clip on a channel of the output's own, for callers without sources.
    virtual void PlayOneShot(std::string_view clip, float volume = 1.0f) = 0;
    // A source plays one clip at a time, anew from its start; sources are
    // numbered by the game. A non-looping clip leaves the source free when it ends.
    virtual void PlayOnSource(int source, std::string_view clip, bool loop, float volume = 1.0f) = 0;
    virtual void StopSource(int source) = 0;
    // Busy while its clip plays, muted or not: a muted source still plays, unheard.
    virtual bool IsPlaying(int source) const = 0;
    // Sources are effect sources until the game says otherwise.
    virtual void SetSourceBus(int /*source*/, SoundBus /*bus*/) {}
    // Everything at once (a machine without sound, a recording of one bus).
    virtual void SetMuted(bool muted) = 0;
    virtual bool Muted() const = 0;
    // The player's switches. A muted bus keeps its sources playing silently, so
    // a track changed while muted is still muted, and unmuting is heard at once.
    virtual void SetBusMuted(SoundBus /*bus*/, bool /*muted*/) {}
    virtual bool BusMuted(SoundBus /*bus*/) const { return false; }
    void SetEffectsMuted(bool muted) { SetBusMuted(SoundBus::Effects, muted); }
    bool EffectsMuted() const { return BusMuted(SoundBus::Effects); }
    void SetMusicMuted(bool muted) { SetBusMuted(SoundBus::Music, muted); }
    bool MusicMuted() const { return BusMuted(SoundBus::Music); }
    // Real seconds since the last frame; an output that keeps no time of its
    // own counts its clips down with it.
    virtual void Tick(float /*realSeconds*/) {}
};

// Remembers every call and plays each clip for a fixed length of real time
// (kDefaultClipSeconds unless told otherwise), so a test can see a source busy
// and free again as frames pass.
class NullAudio : public AudioOut {
public:
    static constexpr float kDefaultClipSeconds = 0.5f;
    struct Call {
        std::string what, clip;
        int source = -1;
        bool loop = false;
        bool audible = true;  // false when the source's bus (or everything) was muted
    };
    void PlayOneShot(std::string_view clip, float) override {
        if (!_effectsMuted) Record({"oneshot", std::string(clip), -1, false, !_muted});
    }
    void PlayOnSource(int source, std::string_view clip, bool loop, float) override {
        if (source < 0) return;
        if (static_cast<std::size_t>(source) >= _playing.size()) _playing.resize(static_cast<std::size_t>(source) + 1);
        Playing& p = _playing[static_cast<std::size_t>(source)];
        p.active = true;
        p.clip.assign(clip);
        p.loop = loop;
        p.secondsLeft = ClipSeconds(clip);
        Record({"play", std::string(clip), source, loop, Audible(source)});
    }
    void StopSource(int source) override {
        if (Playing* p = Slot(source)) p->active = false;
        Record({"stop", "", source});
    }
    bool IsPlaying(int source) const override {
        const Playing* p = const_cast<NullAudio*>(this)->Slot(source);
        return p && p->active;
    }
    void SetSourceBus(int source, SoundBus bus) override { _bus[source] = bus; }
    void SetMuted(bool m) override { _muted = m; }
    bool Muted() const override { return _muted; }
    void SetBusMuted(SoundBus bus, bool m) override { (bus == SoundBus::Music ? _musicMuted : _effectsMuted) = m; }
    bool BusMuted(SoundBus bus) const override { return bus == SoundBus::Music ? _musicMuted : _effectsMuted; }
    void Tick(float realSeconds) override {
        for (Playing& p : _playing)
            if (p.active && !p.loop && (p.secondsLeft -= realSeconds) <= 0) p.active = false;
    }

    void SetClipSeconds(std::string_view clip, float seconds) { _clipSeconds[std::string(clip)] = seconds; }
    // The clip a source plays now; empty when it is free.
    std::string PlayingClip(int source) const {
        const Playing* p = const_cast<NullAudio*>(this)->Slot(source);
        return p && p->active ? p->clip : std::string();
    }
    // Whether what the source plays now can be heard.
    bool Audible(int source) const {
        auto it = _bus.find(source);
        return !_muted && !BusMuted(it == _bus.end() ? SoundBus::Effects : it->second);
    }
    const std::vector<Call>& Calls() const { return _calls; }

private:
    // One slot per source number, kept once made: a clip started on a source
    // allocates nothing in a steady frame.
    struct Playing {
        bool active = false;
        std::string clip;
        bool loop = false;
        float secondsLeft = 0;
    };
    Playing* Slot(int source) {
        return source >= 0 && static_cast<std::size_t>(source) < _playing.size() ? &_playing[static_cast<std::size_t>(source)]
                                                                                 : nullptr;
    }
    float ClipSeconds(std::string_view clip) const {
        auto it = _clipSeconds.find(clip);
        return it == _clipSeconds.end() ? kDefaultClipSeconds : it->second;
    }
    // Bounded so a long headless run does not grow without end.
    void Record(Call c) {
        if (_calls.size() >= 256) _calls.erase(_calls.begin(), _calls.begin() + 128);
        _calls.push_back(std::move(c));
    }
    std::vector<Call> _calls;
    std::vector<Playing> _playing;
    std::map<int, SoundBus> _bus;
    std::map<std::string, float, std::less<>> _clipSeconds;
    bool _muted = false;
    bool _effectsMuted = false;
    bool _musicMuted = false;
};

}  // namespace ew
