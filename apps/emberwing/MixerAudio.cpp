#include "MixerAudio.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

#include "platform/Trace.h"

namespace ew {
namespace {

constexpr int kSourceChannels = 8;  // reserved for looping sources; the rest take one-shots
constexpr int kOneShotChannels = 24;
constexpr int kOneShotGroup = 1;
constexpr double kTau = 2 * std::numbers::pi;

// A mono signal of `seconds`, value in -1..1 from `f(t, i)`.
std::vector<float> Synth(int rate, double seconds, const std::function<float(double t, int i)>& f) {
    std::vector<float> s(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = f(static_cast<double>(i) / rate, static_cast<int>(i));
    return s;
}

// A short fade in and out, so clips start and stop without a click.
float Envelope(double t, double length, double attack, double decay) {
    double a = std::min(1.0, t / attack);
    double d = std::exp(-t / decay);
    double tail = std::min(1.0, (length - t) / 0.01);
    return static_cast<float>(a * d * std::max(0.0, tail));
}

// Deterministic noise: the same sounds on every run.
struct Noise {
    std::uint32_t state = 0x9E3779B9u;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
};

std::vector<float> Fire(int rate) {
    Noise noise;
    float low = 0;
    double phase = 0;
    return Synth(rate, 0.32, [&](double t, int) {
        low += (noise.Next() - low) * 0.18f;  // a soft whoosh rather than hiss
        phase += kTau * (260.0 - 600.0 * t) / rate;
        return (0.7f * low * 2.2f + 0.35f * static_cast<float>(std::sin(phase))) * Envelope(t, 0.32, 0.01, 0.12);
    });
}

std::vector<float> Hit(int rate) {
    Noise noise;
    double phase = 0;
    return Synth(rate, 0.16, [&](double t, int) {
        phase += kTau * (180.0 - 500.0 * t) / rate;
        return (0.45f * noise.Next() * Envelope(t, 0.16, 0.001, 0.03) +
                0.6f * static_cast<float>(std::sin(phase)) * Envelope(t, 0.16, 0.002, 0.06));
    });
}

std::vector<float> Coin(int rate) {
    return Synth(rate, 0.32, [](double t, int) {
        double f = t < 0.07 ? 988.0 : 1319.0;
        double local = t < 0.07 ? t : t - 0.07;
        float square = std::sin(kTau * f * t) >= 0 ? 1.0f : -1.0f;
        return 0.3f * square * Envelope(local, t < 0.07 ? 0.07 : 0.25, 0.002, t < 0.07 ? 0.2 : 0.09);
    });
}

std::vector<float> Click(int rate) {
    return Synth(rate, 0.04, [](double t, int) {
        return 0.5f * static_cast<float>(std::sin(kTau * 1500.0 * t)) * Envelope(t, 0.04, 0.001, 0.01);
    });
}

std::vector<float> Beep(int rate) {
    return Synth(rate, 0.16, [](double t, int) {
        return 0.4f * static_cast<float>(std::sin(kTau * 660.0 * t)) * Envelope(t, 0.16, 0.005, 0.08);
    });
}

// A quiet chord that loops without a seam: every partial fits a whole number
// of cycles into the loop.
std::vector<float> Pad(int rate) {
    constexpr double kLength = 4.0;
    return Synth(rate, kLength, [](double t, int) {
        const double notes[] = {220.0, 277.0, 330.0};
        double v = 0;
        for (double f : notes) v += std::sin(kTau * f * t);
        double swell = 0.75 + 0.25 * std::sin(kTau * t / kLength);
        return static_cast<float>(0.08 * v * swell);
    });
}

}  // namespace

std::unique_ptr<AudioOut> MixerAudio::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        EngineLog::Warning("Audio: no audio device ({}); the game plays silently", SDL_GetError());
        return std::make_unique<NullAudio>();
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        EngineLog::Warning("Audio: no audio device ({}); the game plays silently", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<NullAudio>();
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    Mix_AllocateChannels(kSourceChannels + kOneShotChannels);
    Mix_ReserveChannels(kSourceChannels);
    Mix_GroupChannels(kSourceChannels, kSourceChannels + kOneShotChannels - 1, kOneShotGroup);
    return std::unique_ptr<AudioOut>(new MixerAudio(rate, channels));
}

MixerAudio::MixerAudio(int rate, int channels) : _rate(rate > 0 ? rate : 44100), _channels(std::max(1, channels)) {
    for (const char* name : {"fire", "hit", "coin", "click"}) ChunkFor(name, false);
}

MixerAudio::~MixerAudio() {
    Mix_HaltChannel(-1);
    for (auto& [name, clip] : _clips) Mix_FreeChunk(clip.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudio::ChunkFor(std::string_view name, bool loop) {
    // An unknown looping clip is music or ambience: a repeated beep would grate.
    std::string key = (name == "fire" || name == "hit" || name == "coin" || name == "click") ? std::string(name)
                      : loop                                                                 ? std::string("~pad")
                                                                                             : std::string("~beep");
    if (auto it = _clips.find(key); it != _clips.end()) return it->second.chunk;
    std::vector<float> mono = key == "fire"   ? Fire(_rate)
                              : key == "hit"  ? Hit(_rate)
                              : key == "coin" ? Coin(_rate)
                              : key == "click" ? Click(_rate)
                              : key == "~pad" ? Pad(_rate)
                                              : Beep(_rate);
    Clip clip;
    clip.samples.reserve(mono.size() * _channels);
    for (float v : mono) {
        auto s = static_cast<Sint16>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32000.0f));
        for (int c = 0; c < _channels; ++c) clip.samples.push_back(s);
    }
    // The chunk points into the sample vector, which lives (unmoved) in the map.
    auto& stored = _clips.emplace(key, std::move(clip)).first->second;
    stored.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(stored.samples.data()),
                                     static_cast<Uint32>(stored.samples.size() * sizeof(Sint16)));
    if (!stored.chunk) EngineLog::Warning("Audio: cannot make clip {}: {}", key, Mix_GetError());
    return stored.chunk;
}

int MixerAudio::MixerVolume(float volume) const {
    if (_muted) return 0;
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void MixerAudio::PlayOneShot(std::string_view clip, float volume) {
    if (_muted || _effectsMuted) return;
    Mix_Chunk* chunk = ChunkFor(clip, false);
    if (!chunk) return;
    int channel = Mix_GroupAvailable(kOneShotGroup);
    if (channel < 0) channel = Mix_GroupOldest(kOneShotGroup);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    // Set before playing, so the first samples already have the right level.
    Mix_Volume(channel, MixerVolume(volume));
    Mix_PlayChannel(channel, chunk, 0);
}

int MixerAudio::ChannelFor(int source) {
    if (auto it = _sources.find(source); it != _sources.end()) return it->second.channel;
    for (int ch = 0; ch < kSourceChannels; ++ch) {
        bool taken = std::any_of(_sources.begin(), _sources.end(), [&](auto& kv) { return kv.second.channel == ch; });
        if (!taken) {
            _sources[source].channel = ch;
            return ch;
        }
    }
    return -1;
}

void MixerAudio::PlayOnSource(int source, std::string_view clip, bool loop, float volume) {
    Mix_Chunk* chunk = ChunkFor(clip, loop);
    int channel = ChannelFor(source);
    if (!chunk || channel < 0) {
        if (channel < 0) EngineLog::Warning("Audio: more than {} sources playing; source {} is silent", kSourceChannels, source);
        return;
    }
    _sources[source].volume = volume;
    Mix_HaltChannel(channel);
    Mix_Volume(channel, MixerVolume(volume));
    Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
}

void MixerAudio::StopSource(int source) {
    auto it = _sources.find(source);
    if (it == _sources.end()) return;
    Mix_HaltChannel(it->second.channel);
    _sources.erase(it);
}

void MixerAudio::SetMuted(bool muted) {
    _muted = muted;
    // Sources keep playing at no volume, so music picks up where it is on unmute.
    for (auto& [id, s] : _sources) Mix_Volume(s.channel, MixerVolume(s.volume));
    if (muted)
        for (int ch = kSourceChannels; ch < kSourceChannels + kOneShotChannels; ++ch) Mix_HaltChannel(ch);
}

void MixerAudio::SetEffectsMuted(bool muted) {
    _effectsMuted = muted;
    if (muted)
        for (int ch = kSourceChannels; ch < kSourceChannels + kOneShotChannels; ++ch) Mix_HaltChannel(ch);
}

}  // namespace ew
