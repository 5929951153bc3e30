#pragma once
// Sound through SDL_mixer. The clips come from SoundSynth, made the first time
// each is played and kept, so the game needs no sound files and starts without
// waiting for music it has not reached yet.
#include <SDL.h>
#include <SDL_mixer.h>

#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Audio.h"

namespace ew {

class MixerAudio final : public AudioOut {
public:
    // The mixer when an audio device opens, else NullAudio (one engine-log line):
    // a machine without sound still plays the game.
    static std::unique_ptr<AudioOut> Open();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    void PlayOneShot(std::string_view clip, float volume = 1.0f) override;
    void PlayOnSource(int source, std::string_view clip, bool loop, float volume = 1.0f) override;
    void StopSource(int source) override;
    bool IsPlaying(int source) const override;
    void SetSourceBus(int source, SoundBus bus) override;
    void SetMuted(bool muted) override;
    bool Muted() const override { return _muted; }
    void SetBusMuted(SoundBus bus, bool muted) override;
    bool BusMuted(SoundBus bus) const override { return bus == SoundBus::Music ? _musicMuted : _effectsMuted; }

private:
    MixerAudio(int rate, int channels);
    struct Clip {
        std::vector<Sint16> samples;  // interleaved, the device's channel count
        Mix_Chunk* chunk = nullptr;
    };
    // A clip made off the main thread: the tracks, long enough to stall a frame.
    struct Made {
        std::vector<Sint16> samples;
        bool known = false;
        double ms = 0;
    };
    static Made MakeClip(std::string name, int rate, int channels);
    struct Source {
        int channel = -1;
        float volume = 1;
        SoundBus bus = SoundBus::Effects;
    };
    Mix_Chunk* ChunkFor(std::string_view name);
    Source* SourceFor(int source);
    void ApplyVolume(const Source& s);
    int MixerVolume(float volume, SoundBus bus) const;

    int _rate, _channels;
    bool _muted = false;
    bool _effectsMuted = false;
    bool _musicMuted = false;
    std::map<std::string, Clip, std::less<>> _clips;
    std::map<std::string, std::future<Made>, std::less<>> _making;
    std::future<std::map<std::string, Made, std::less<>>> _makingEffects;
    std::map<std::string, Made, std::less<>> _madeEffects;
    std::map<int, Source> _sources;  // the game's source numbers on reserved mixer channels
};

}  // namespace ew
