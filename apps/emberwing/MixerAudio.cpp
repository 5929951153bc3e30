/*
 * Plays synthesised clips through SDL_mixer, or hands back a silent NullAudio when no device
 * opens. Background workers started by the constructor make the samples; ChunkFor collects them on
 * the game's thread the first time a name is played and keeps them in _clips, where the mixer's
 * chunks point into them. Numbered sources hold on to a mixer channel of their own, while
 * one-shots share a separate group. Volume and the mute flags meet in MixerVolume, so a change of
 * either is passed on to the sources' channels at once.
 */
#include "MixerAudio.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "SoundSynth.h"
#include "platform/Trace.h"

namespace ew {
namespace {

constexpr int kSourceChannels = 16;  // reserved for the game's sources; the rest take one-shots
constexpr int kOneShotChannels = 16;
constexpr int kOneShotGroup = 1;

}  // namespace

std::unique_ptr<AudioOut> MixerAudio::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        EngineLog::Warning("Audio: no audio device ({}); the game plays silently", SDL_GetError());
        return std::make_unique<NullAudio>();
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        EngineLog::Warning("Audio: no audio device ({}); the game plays silently", Mix_GetError());
        // No MixerAudio will exist to shut the subsystem down, so the start above is undone here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<NullAudio>();
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // Clips are made at the rate and channel count reported here, because Mix_QuickLoad_RAW takes
    // samples as they are and converts nothing.
    Mix_QuerySpec(&rate, &format, &channels);
    Mix_AllocateChannels(kSourceChannels + kOneShotChannels);
    Mix_ReserveChannels(kSourceChannels);
    // Channels 16 to 31 form the one-shot group, so looking for a free or oldest channel in it can
    // never cut off a source on 0 to 15.
    Mix_GroupChannels(kSourceChannels, kSourceChannels + kOneShotChannels - 1, kOneShotGroup);
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<AudioOut> out(new MixerAudio(rate, channels));
    EngineLog::Info("Audio: {} Hz, {} channels; the sounds are being made ({:.1f} ms to start that)", rate, channels,
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    return out;
}

MixerAudio::MixerAudio(int rate, int channels) : _rate(rate > 0 ? rate : 44100), _channels(std::max(1, channels)) {
    // Made in the background while the title shows: a track takes a good part
    // of a second, and even a short clip would stall the frame that first plays it.
    // One worker per track, one for all the effects.
    std::vector<std::string> effects;
    for (std::string_view name : synth::Names()) {
        if (name.starts_with("bgm"))
            _making.emplace(std::string(name), std::async(std::launch::async, MakeClip, std::string(name), _rate, _channels));
        else effects.emplace_back(name);
    }
    // The list, rate and channel count are captured by value, so the worker touches no member
    // while the game's thread goes on.
    _makingEffects = std::async(std::launch::async, [effects, rate = _rate, channels = _channels] {
        std::map<std::string, Made, std::less<>> made;
        for (const std::string& name : effects) made.emplace(name, MakeClip(name, rate, channels));
        return made;
    });
}

// Static and free of shared state, so it can run on a worker. Each mono value is clamped, scaled
// and repeated for every channel: 0.5 becomes 16383.5, rounds to 16384 and is stored twice for
// stereo.
MixerAudio::Made MixerAudio::MakeClip(std::string name, int rate, int channels) {
    const auto start = std::chrono::steady_clock::now();
    synth::Sound sound = synth::Make(name, rate);
    Made made;
    made.known = sound.known;
    made.samples.reserve(sound.samples.size() * channels);
    for (float v : sound.samples) {
        auto s = static_cast<Sint16>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        for (int c = 0; c < channels; ++c) made.samples.push_back(s);
    }
    made.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return made;
}

// Playback stops before the chunks are freed, and the mixer closes after that. The sample vectors
// go last, with the members; a std::async future still running makes its destructor wait for the
// worker.
MixerAudio::~MixerAudio() {
    Mix_HaltChannel(-1);
    for (auto& [name, clip] : _clips) Mix_FreeChunk(clip.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Returns the kept chunk, or takes the clip from whoever made it. A clip whose chunk failed stays
// in _clips as nullptr, so later calls return that without trying again.
Mix_Chunk* MixerAudio::ChunkFor(std::string_view name) {
    if (auto it = _clips.find(name); it != _clips.end()) return it->second.chunk;
    const auto start = std::chrono::steady_clock::now();
    Made made;
    // The first miss collects all effects at once, even when a track is asked for. get() leaves
    // the future invalid, so this happens once.
    if (_makingEffects.valid()) _madeEffects = _makingEffects.get();  // waits only in the first moments
    if (auto it = _making.find(name); it != _making.end()) {
        made = it->second.get();  // waits only if the track is not finished yet
        _making.erase(it);
    } else if (auto e = _madeEffects.find(name); e != _madeEffects.end()) {
        made = std::move(e->second);
        _madeEffects.erase(e);
    } else {
        // A name no worker was given is made here, on the calling thread.
        made = MakeClip(std::string(name), _rate, _channels);
    }
    const double waited = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!made.known) EngineLog::Warning("Audio: no sound made for clip {}; it beeps", name);
    Clip clip;
    clip.samples = std::move(made.samples);
    // The chunk points into the sample vector, which lives (unmoved) in the map.
    auto& stored = _clips.emplace(std::string(name), std::move(clip)).first->second;
    stored.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(stored.samples.data()),
                                     static_cast<Uint32>(stored.samples.size() * sizeof(Sint16)));
    if (!stored.chunk) EngineLog::Warning("Audio: cannot make clip {}: {}", name, Mix_GetError());
    EngineLog::Info("Audio: {} ({:.2f} s of sound) made in {:.1f} ms, {:.1f} ms of it on the game's thread", name,
                    static_cast<double>(stored.samples.size()) / _channels / _rate, made.ms, waited);
    return stored.chunk;
}

int MixerAudio::MixerVolume(float volume, SoundBus bus) const {
    if (_muted || BusMuted(bus)) return 0;
    // At full scale this is MIX_MAX_VOLUME, 128; a volume of 0.5 gives 64.
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void MixerAudio::ApplyVolume(const Source& s) { Mix_Volume(s.channel, MixerVolume(s.volume, s.bus)); }

void MixerAudio::PlayOneShot(std::string_view clip, float volume) {
    if (_muted || _effectsMuted) return;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    int channel = Mix_GroupAvailable(kOneShotGroup);
    // With all sixteen channels busy, the sound that has played longest gives way to the new one.
    if (channel < 0) channel = Mix_GroupOldest(kOneShotGroup);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    // Set before playing, so the first samples already have the right level.
    Mix_Volume(channel, MixerVolume(volume, SoundBus::Effects));
    Mix_PlayChannel(channel, chunk, 0);
}

// Finds the source's channel, or gives it the lowest free one. Entries are never removed, so a
// source number keeps its channel for good and a seventeenth number gets nullptr.
MixerAudio::Source* MixerAudio::SourceFor(int source) {
    if (auto it = _sources.find(source); it != _sources.end()) return &it->second;
    for (int ch = 0; ch < kSourceChannels; ++ch) {
        bool taken = std::any_of(_sources.begin(), _sources.end(), [&](auto& kv) { return kv.second.channel == ch; });
        if (!taken) {
            // The entry is inserted only once a channel is found. One left at channel -1 would
            // make Mix_HaltChannel stop every channel.
            Source& s = _sources[source];
            s.channel = ch;
            return &s;
        }
    }
    EngineLog::Warning("Audio: more than {} sources; source {} is silent", kSourceChannels, source);
    return nullptr;
}

void MixerAudio::SetSourceBus(int source, SoundBus bus) {
    if (Source* s = SourceFor(source)) {
        s->bus = bus;
        ApplyVolume(*s);
    }
}

void MixerAudio::PlayOnSource(int source, std::string_view clip, bool loop, float volume) {
    Source* s = SourceFor(source);
    Mix_Chunk* chunk = s ? ChunkFor(clip) : nullptr;
    if (!chunk) return;
    // Remembered so that ApplyVolume can bring the level back when a mute ends.
    s->volume = volume;
    Mix_HaltChannel(s->channel);
    // A muted source still plays, at no volume: it stays busy as it would be heard.
    ApplyVolume(*s);
    Mix_PlayChannel(s->channel, chunk, loop ? -1 : 0);
}

void MixerAudio::StopSource(int source) {
    if (auto it = _sources.find(source); it != _sources.end()) Mix_HaltChannel(it->second.channel);
}

bool MixerAudio::IsPlaying(int source) const {
    auto it = _sources.find(source);
    return it != _sources.end() && Mix_Playing(it->second.channel) != 0;
}

void MixerAudio::SetMuted(bool muted) {
    _muted = muted;
    // Sources keep playing at no volume, so music picks up where it is on unmute.
    for (auto& [id, s] : _sources) ApplyVolume(s);
    // One-shots keep no volume that could be restored later, so they are cut off instead of
    // silenced.
    if (muted)
        for (int ch = kSourceChannels; ch < kSourceChannels + kOneShotChannels; ++ch) Mix_HaltChannel(ch);
}

void MixerAudio::SetBusMuted(SoundBus bus, bool muted) {
    (bus == SoundBus::Music ? _musicMuted : _effectsMuted) = muted;
    for (auto& [id, s] : _sources)
        if (s.bus == bus) ApplyVolume(s);
    if (bus == SoundBus::Effects && muted)
        for (int ch = kSourceChannels; ch < kSourceChannels + kOneShotChannels; ++ch) Mix_HaltChannel(ch);
}

}  // namespace ew
