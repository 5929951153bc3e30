#pragma once
// Sound through SDL_mixer. The clips are synthesised when the mixer opens, so
// the game needs no sound files: each known name has its own short sound and
// any other name a plain beep (or, looped, a quiet pad).
#include <SDL.h>
#include <SDL_mixer.h>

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
    void SetMuted(bool muted) override;
    bool Muted() const override { return _muted; }
    void SetEffectsMuted(bool muted) override;
    bool EffectsMuted() const override { return _effectsMuted; }

private:
    MixerAudio(int rate, int channels);
    struct Clip {
        std::vector<Sint16> samples;  // interleaved, the device's channel count
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* ChunkFor(std::string_view name, bool loop);
    int ChannelFor(int source);
    int MixerVolume(float volume) const;

    int _rate, _channels;
    bool _muted = false;
    bool _effectsMuted = false;
    std::map<std::string, Clip, std::less<>> _clips;
    struct Source {
        int channel = -1;
        float volume = 1;
    };
    std::map<int, Source> _sources;  // the game's source numbers on reserved mixer channels
};

}  // namespace ew
