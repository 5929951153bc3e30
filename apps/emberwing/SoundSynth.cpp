#include "SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <string>

namespace ew::synth {
namespace {

constexpr double kTau = 2 * std::numbers::pi;

// Levels, peak of each clip. Breath and hit come several times a second, so
// they sit under the music; the rare moments (a boss, a level, a win) above it.
constexpr float kMusicLevel = 0.45f;
constexpr float kBreathLevel = 0.055f;
constexpr float kHitLevel = 0.07f;
constexpr float kCriBreathLevel = 0.11f;
constexpr float kTypingLevel = 0.09f;
constexpr float kCoinLevel = 0.08f;    // every kill drops coins: as often as the hits
constexpr float kSmallLevel = 0.22f;   // loot, a purchase
constexpr float kEventLevel = 0.55f;   // knocks, skids, a critical breath
constexpr float kBigLevel = 0.70f;     // boss warning, victory, defeat, rage
// An upgrade is pressed every few seconds by a busy player: it chimes, under the music.
constexpr float kUpgradeLevel = 0.25f;

// Deterministic noise: the same sounds on every run.
struct Noise {
    std::uint32_t state;
    explicit Noise(std::uint32_t seed = 0x9E3779B9u) : state(seed) {}
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
};

struct LowPass {
    double a, y = 0;
    LowPass(double cutoff, int rate) : a(1 - std::exp(-kTau * cutoff / rate)) {}
    void SetCutoff(double cutoff, int rate) { a = 1 - std::exp(-kTau * std::max(20.0, cutoff) / rate); }
    double operator()(double x) { return y += a * (x - y); }
};

struct HighPass {
    LowPass low;
    HighPass(double cutoff, int rate) : low(cutoff, rate) {}
    double operator()(double x) { return x - low(x); }
};

double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

double Square(double phase) { return std::fmod(phase, 1.0) < 0.5 ? 1.0 : -1.0; }
double Saw(double phase) { return 2.0 * std::fmod(phase, 1.0) - 1.0; }
double Triangle(double phase) { return 1.0 - 4.0 * std::abs(std::fmod(phase, 1.0) - 0.5); }

// Attack, then decay towards a sustain level, and a release after `hold`.
double Adsr(double t, double attack, double decay, double sustain, double hold, double release) {
    double v = t < attack ? t / attack : sustain + (1 - sustain) * std::exp(-(t - attack) / decay);
    if (t > hold) v *= std::exp(-(t - hold) / release);
    return v;
}

// A buffer that sounds are added into. A looping buffer wraps what rings past
// its end round to its start.
struct Buffer {
    int rate;
    std::vector<float> s;
    bool wrap = false;
    Buffer(int r, double seconds, bool loop = false)
        : rate(r), s(static_cast<std::size_t>(std::max(1.0, seconds * r))), wrap(loop) {}
    double Seconds() const { return static_cast<double>(s.size()) / rate; }
    // Adds f(t) for t in [0, length) from `start` seconds on.
    template <typename F>
    void Add(double start, double length, F&& f) {
        const auto first = static_cast<std::int64_t>(std::lround(start * rate));
        const auto n = static_cast<std::int64_t>(length * rate);
        const auto size = static_cast<std::int64_t>(s.size());
        for (std::int64_t i = 0; i < n; ++i) {
            std::int64_t at = first + i;
            if (wrap) at %= size;
            else if (at >= size) break;
            s[static_cast<std::size_t>(at)] += static_cast<float>(f(static_cast<double>(i) / rate));
        }
    }
    // Scales to a peak of `level`, with short fades at both ends unless it loops.
    std::vector<float> Finish(float level) {
        float peak = 0;
        for (float v : s) peak = std::max(peak, std::abs(v));
        const float g = peak > 0 ? level / peak : 0;
        const std::size_t fade = wrap ? 0 : std::min<std::size_t>(s.size() / 4, static_cast<std::size_t>(rate / 200));
        for (std::size_t i = 0; i < s.size(); ++i) {
            float f = 1;
            if (i < fade) f = static_cast<float>(i) / fade;
            if (s.size() - i <= fade) f = std::min(f, static_cast<float>(s.size() - i) / fade);
            s[i] *= g * f;
        }
        return std::move(s);
    }
};

// ---- instruments ----------------------------------------------------------

void Kick(Buffer& b, double at, double amp) {
    double phase = 0;
    b.Add(at, 0.35, [&, rate = b.rate](double t) {
        phase += (48 + 110 * std::exp(-t / 0.035)) / rate;
        return amp * std::sin(kTau * phase) * std::exp(-t / 0.16);
    });
}

void Snare(Buffer& b, double at, double amp, std::uint32_t seed) {
    Noise noise(seed);
    HighPass hp(900, b.rate);
    b.Add(at, 0.25, [&](double t) {
        return amp * (0.8 * hp(noise.Next()) * std::exp(-t / 0.07) + 0.5 * std::sin(kTau * 190 * t) * std::exp(-t / 0.04));
    });
}

void Hat(Buffer& b, double at, double amp, double decay, std::uint32_t seed) {
    Noise noise(seed);
    HighPass hp(6000, b.rate);
    b.Add(at, decay * 5, [&](double t) { return amp * hp(noise.Next()) * std::exp(-t / decay); });
}

enum class Voice { Square, Saw, Bell, Bass, Pad, Pluck };

void Note(Buffer& b, Voice v, int midi, double at, double length, double amp) {
    const double f = Midi(midi);
    const int rate = b.rate;
    double phase = 0, phase2 = 0, phase3 = 0;
    switch (v) {
    case Voice::Square: {  // the bright lead: a soft square with a late vibrato
        LowPass lp(3200, rate);
        b.Add(at, length + 0.25, [=](double t) mutable {
            const double vib = t > 0.15 ? 1 + 0.004 * std::sin(kTau * 5.5 * t) : 1;
            phase += f * vib / rate;
            return amp * lp(0.6 * Square(phase) + 0.4 * Triangle(phase)) * Adsr(t, 0.008, 0.12, 0.6, length, 0.06);
        });
        break;
    }
    case Voice::Saw: {  // the boss lead: two detuned saws, filter closing on each note
        LowPass lp(2500, rate);
        b.Add(at, length + 0.2, [=](double t) mutable {
            phase += f / rate;
            phase2 += f * 1.006 / rate;
            lp.SetCutoff(900 + 2600 * std::exp(-t / 0.18), rate);
            return amp * lp(0.5 * Saw(phase) + 0.5 * Saw(phase2)) * Adsr(t, 0.005, 0.2, 0.7, length, 0.05);
        });
        break;
    }
    case Voice::Bell: {  // the event lead: a two-operator bell
        b.Add(at, length + 0.6, [=](double t) {
            const double index = 2.2 * std::exp(-t / 0.25);
            return amp * std::sin(kTau * f * t + index * std::sin(kTau * 2 * f * t)) * std::exp(-t / 0.45) *
                   std::min(1.0, t / 0.003);
        });
        break;
    }
    case Voice::Bass: {
        LowPass lp(700, rate);
        b.Add(at, length + 0.1, [=](double t) mutable {
            phase += f / rate;
            return amp * lp(0.75 * Triangle(phase) + 0.35 * Square(phase)) * Adsr(t, 0.004, 0.15, 0.55, length * 0.9, 0.04);
        });
        break;
    }
    case Voice::Pad: {  // held chords under everything, slow in and out
        LowPass lp(1100, rate);
        b.Add(at, length + 0.4, [=](double t) mutable {
            phase += f / rate;
            phase2 += f * 1.004 / rate;
            phase3 += f * 0.996 / rate;
            return amp * lp(Saw(phase) + Saw(phase2) + Saw(phase3)) / 3 * Adsr(t, 0.12, 0.5, 0.8, length, 0.2);
        });
        break;
    }
    case Voice::Pluck: {  // short chord stabs of the waltz
        LowPass lp(1800, rate);
        b.Add(at, 0.35, [=](double t) mutable {
            phase += f / rate;
            return amp * lp(Triangle(phase) + 0.3 * Square(phase)) * std::exp(-t / 0.09);
        });
        break;
    }
    }
}

// "E5:2 G5:2 .:4" — note (or "." for a rest) and length in eighths.
struct Step {
    int midi;  // -1: rest
    int eighths;
};

std::vector<Step> Parse(std::string_view text) {
    std::vector<Step> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        if (i >= text.size()) break;
        int midi = -1;
        if (text[i] == '.') ++i;
        else {
            static constexpr int kSemis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
            midi = kSemis[text[i++] - 'A'];
            if (text[i] == '#') midi++, i++;
            else if (text[i] == 'b') midi--, i++;
            midi += 12 * (text[i++] - '0' + 1);
        }
        ++i;  // ':'
        int len = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') len = len * 10 + (text[i++] - '0');
        out.push_back({midi, len});
    }
    return out;
}

struct Track {
    double bpm;
    int beatsPerBar;
    Voice lead;
    const char* melody;
    // Per bar: the chord's root (midi) and whether it is minor.
    std::vector<std::pair<int, bool>> chords;
    // Bass per bar, in eighths, as offsets from the root (99 a rest).
    std::vector<std::pair<int, int>> bassBar;
    // Sixteenth steps per bar: k kick, s snare, h hat, o open hat.
    std::vector<const char*> drums;  // one pattern per bar, the last repeated
    bool pluckChords = false;
};

std::vector<float> Render(const Track& tr, int rate) {
    const double eighth = 30.0 / tr.bpm;
    const int bars = static_cast<int>(tr.chords.size());
    const double barSeconds = eighth * 2 * tr.beatsPerBar;
    Buffer b(rate, bars * barSeconds, true);

    double at = 0;
    for (const Step& s : Parse(tr.melody)) {
        // Written an octave up, where it reads easily; it sounds an octave lower.
        if (s.midi >= 0) Note(b, tr.lead, s.midi - 12, at, s.eighths * eighth * 0.92, tr.lead == Voice::Bell ? 0.32 : 0.26);
        at += s.eighths * eighth;
    }
    for (int bar = 0; bar < bars; ++bar) {
        const double t0 = bar * barSeconds;
        const auto [root, minor] = tr.chords[bar];
        const int third = minor ? 3 : 4;
        if (tr.pluckChords) {
            for (int beat = 1; beat < tr.beatsPerBar; ++beat)
                for (int n : {root + 12, root + 12 + third, root + 19}) Note(b, Voice::Pluck, n, t0 + beat * 2 * eighth, 0, 0.07);
        } else {
            for (int n : {root + 12, root + 12 + third, root + 19}) Note(b, Voice::Pad, n, t0, barSeconds * 0.95, 0.10);
        }
        double bt = t0;
        for (const auto& [offset, len] : tr.bassBar) {
            if (offset != 99) Note(b, Voice::Bass, root - 12 + offset, bt, len * eighth * 0.85, 0.42);
            bt += len * eighth;
        }
        const char* pattern = tr.drums[std::min<std::size_t>(bar, tr.drums.size() - 1)];
        const int steps = static_cast<int>(std::string_view(pattern).size());
        for (int i = 0; i < steps; ++i) {
            const double st = t0 + i * barSeconds / steps;
            const auto seed = static_cast<std::uint32_t>(bar * 97 + i * 13 + 1);
            switch (pattern[i]) {
            case 'k': Kick(b, st, 0.55); break;
            case 's': Snare(b, st, 0.32, seed); break;
            case 'h': Hat(b, st, 0.10, 0.025, seed); break;
            case 'o': Hat(b, st, 0.10, 0.09, seed); break;
            case 'x':  // kick and snare together: a fill's accent
                Kick(b, st, 0.5);
                Snare(b, st, 0.3, seed);
                break;
            default: break;
            }
        }
    }
    return b.Finish(kMusicLevel);
}

// C major, bright and unhurried: the field.
std::vector<float> MainTrack(int rate) {
    Track t{112, 4, Voice::Square,
            "E5:2 G5:2 C6:3 B5:1 D6:2 B5:2 G5:4 A5:2 C6:2 E6:2 D6:1 C6:1 C6:2 A5:2 F5:4 "
            "G5:1 A5:1 G5:1 E5:1 G5:2 C6:2 B5:2 D6:2 G6:2 F6:1 E6:1 F6:2 E6:1 D6:1 C6:2 A5:2 B5:2 D6:2 G5:2 .:2",
            {{48, false}, {55, false}, {57, true}, {53, false}, {48, false}, {55, false}, {53, false}, {55, false}},
            {{0, 2}, {12, 1}, {7, 1}, {0, 2}, {7, 2}},
            {"k.h.s.h.k.hkshh.", "k.h.s.h.k.hkshh.", "k.h.s.h.k.hkshh.", "k.h.s.h.k.hkshh.", "k.h.s.h.k.hkshh.",
             "k.h.s.h.k.hkshh.", "k.h.s.h.k.hkshh.", "k.h.s.h.k.s.sxss"}};
    return Render(t, rate);
}

// A minor, driving: the bosses and the dungeons.
std::vector<float> BossTrack(int rate) {
    Track t{144, 4, Voice::Saw,
            "A4:3 C5:1 E5:2 A5:2 G#5:2 A5:1 B5:1 C6:2 B5:2 A5:2 F5:2 C5:2 F5:2 G5:3 F5:1 E5:2 D5:2 "
            "E5:1 E5:1 A5:2 C6:2 E6:2 D6:2 C6:1 B5:1 A5:4 G#5:2 B5:2 E6:2 D6:1 B5:1 G#5:4 E5:2 .:2",
            {{45, true}, {45, true}, {41, false}, {43, false}, {45, true}, {45, true}, {40, false}, {40, false}},
            {{0, 1}, {0, 1}, {12, 1}, {0, 1}, {0, 1}, {0, 1}, {12, 1}, {7, 1}},
            {"o.k.s.khk.k.s.kh", "k.k.s.khk.k.s.kh", "k.k.s.khk.k.s.kh", "k.k.s.khk.k.s.kh", "o.k.s.khk.k.s.kh",
             "k.k.s.khk.k.s.kh", "k.k.s.khk.k.s.kh", "k.k.s.khx.x.xsxs"}};
    return Render(t, rate);
}

// F major waltz with bells: for events.
std::vector<float> EventTrack(int rate) {
    Track t{132, 3, Voice::Bell,
            "A5:2 C6:2 F6:2 E6:2 D6:2 A5:2 Bb5:2 D6:2 F6:2 E6:3 D6:1 C6:2 "
            "A5:1 Bb5:1 C6:2 A5:2 F5:2 A5:2 D6:2 D6:2 Bb5:2 G5:2 C6:2 E5:2 G5:2",
            {{53, false}, {50, true}, {46, false}, {48, false}, {53, false}, {50, true}, {43, true}, {48, false}},
            {{0, 2}, {99, 4}},
            {"k...h.s.h.h.", "k...h.s.h.h.", "k...h.s.h.h.", "k...h.s.h.h.", "k...h.s.h.h.", "k...h.s.h.h.",
             "k...h.s.h.h.", "k...s.s.s.ss"},
            true};
    return Render(t, rate);
}

// ---- effects ----------------------------------------------------------------

// A rush of air: noise through a band that sweeps up and back.
std::vector<float> Whoosh(int rate, double seconds, double low, double high, float level, double roar) {
    Buffer b(rate, seconds);
    Noise noise(7);
    LowPass lp(low, rate);
    HighPass hp(200, rate);
    double phase = 0;
    b.Add(0, seconds, [&](double t) {
        const double x = t / seconds;
        lp.SetCutoff(low + (high - low) * std::sin(std::numbers::pi * x), rate);
        phase += (110 - 50 * x) / rate;
        const double env = std::sin(std::numbers::pi * std::pow(x, 0.6));
        return env * (hp(lp(noise.Next())) * 2.5 + roar * Saw(phase) * std::exp(-x * 2));
    });
    return b.Finish(level);
}

std::vector<float> Hit(int rate) {
    Buffer b(rate, 0.14);
    Noise noise(11);
    LowPass lp(2500, rate);
    double phase = 0;
    b.Add(0, 0.14, [&](double t) {
        phase += (150 * std::exp(-t / 0.05) + 55) / rate;
        return std::sin(kTau * phase) * std::exp(-t / 0.05) + 0.7 * lp(noise.Next()) * std::exp(-t / 0.012);
    });
    return b.Finish(kHitLevel);
}

// Keys at an uneven pace, looped while a page is typed.
std::vector<float> Typing(int rate) {
    Buffer b(rate, 0.72, true);
    const double keys[] = {0.0, 0.09, 0.21, 0.28, 0.40, 0.47, 0.58, 0.66};
    int k = 0;
    for (double at : keys) {
        Noise noise(static_cast<std::uint32_t>(31 + k));
        HighPass hp(1800, rate);
        const double tone = 1800 + 300 * (k++ % 3);
        b.Add(at, 0.04, [&, tone](double t) {
            return (hp(noise.Next()) + 0.4 * std::sin(kTau * tone * t)) * std::exp(-t / 0.007);
        });
    }
    return b.Finish(kTypingLevel);
}

std::vector<float> DoorKnock(int rate) {
    Buffer b(rate, 0.85);
    for (double at : {0.0, 0.2, 0.4}) {
        Noise noise(5);
        LowPass lp(900, rate);
        b.Add(at, 0.2, [&](double t) {
            return (std::sin(kTau * 160 * t) + 0.5 * std::sin(kTau * 245 * t) + 0.8 * lp(noise.Next())) * std::exp(-t / 0.03);
        });
    }
    return b.Finish(kEventLevel);
}

std::vector<float> Skid(int rate) {
    Buffer b(rate, 0.9);
    Noise noise(3);
    LowPass lp(3000, rate);
    HighPass hp(1500, rate);
    double phase = 0;
    b.Add(0, 0.9, [&](double t) {
        const double f = 1500 - 500 * t + 60 * std::sin(kTau * 23 * t);
        phase += f / rate;
        const double env = std::min(1.0, t / 0.03) * std::exp(-t / 0.5);
        return env * (0.6 * Saw(phase) * (0.6 + 0.4 * std::sin(kTau * 37 * t)) + 0.8 * hp(lp(noise.Next())));
    });
    return b.Finish(kEventLevel);
}

// Notes one after another: (midi, start, length).
struct Tone {
    int midi;
    double at, length;
};

std::vector<float> Melody(int rate, double seconds, std::initializer_list<Tone> tones, Voice v, float level, bool sparkle = false) {
    Buffer b(rate, seconds);
    for (const Tone& t : tones) {
        Note(b, v, t.midi, t.at, t.length, 0.5);
        if (sparkle) Note(b, Voice::Bell, t.midi + 12, t.at, t.length, 0.2);
    }
    return b.Finish(level);
}

std::vector<float> BossWarning(int rate) {
    Buffer b(rate, 1.5);
    for (int i = 0; i < 3; ++i) {
        const double at = i * 0.45;
        double phase = 0, phase2 = 0;
        LowPass lp(1200, rate);
        b.Add(at, 0.42, [&, rate](double t) {
            const double f = 233 + 40 * std::min(1.0, t / 0.3);  // a horn that bends up
            phase += f / rate;
            phase2 += f * 1.5 / rate;
            return lp(Saw(phase) + 0.6 * Saw(phase2)) * Adsr(t, 0.02, 0.3, 0.8, 0.34, 0.03);
        });
        Kick(b, at, 0.9);
    }
    return b.Finish(kBigLevel);
}

std::vector<float> Rage(int rate) {
    Buffer b(rate, 1.0);
    Noise noise(17);
    LowPass lp(600, rate);
    double phase = 0;
    b.Add(0, 1.0, [&](double t) {
        phase += (70 + 60 * t) / rate;
        const double growl = 0.6 + 0.4 * std::sin(kTau * 28 * t);
        lp.SetCutoff(400 + 1800 * t, rate);
        return growl * lp(Saw(phase) + 0.7 * noise.Next()) * Adsr(t, 0.08, 0.4, 0.8, 0.75, 0.1);
    });
    return b.Finish(kBigLevel);
}

std::vector<float> CoinPings(int rate, std::initializer_list<double> starts, float level) {
    Buffer b(rate, *std::max_element(starts.begin(), starts.end()) + 0.35);
    int k = 0;
    for (double at : starts) {
        const int up = (k++ % 2) * 2;
        Note(b, Voice::Square, 83 + up, at, 0.05, 0.4);  // B then E above, the coin's two steps
        Note(b, Voice::Square, 88 + up, at + 0.06, 0.18, 0.4);
    }
    return b.Finish(level);
}

std::vector<float> Purchase(int rate) {
    Buffer b(rate, 0.7);
    Noise noise(23);
    HighPass hp(3000, rate);
    b.Add(0, 0.06, [&](double t) { return hp(noise.Next()) * std::exp(-t / 0.015); });  // the drawer's clack
    Note(b, Voice::Bell, 88, 0.06, 0.1, 0.5);
    Note(b, Voice::Bell, 95, 0.14, 0.4, 0.45);
    return b.Finish(kSmallLevel);
}

std::vector<float> Beep(int rate) {
    Buffer b(rate, 0.16);
    b.Add(0, 0.16, [](double t) { return std::sin(kTau * 660.0 * t) * std::exp(-t / 0.08); });
    return b.Finish(0.2f);
}

}  // namespace

const std::vector<std::string_view>& Names() {
    static const std::vector<std::string_view> names = {
        "bgmMain", "bgmBoss", "bgmEvent", "normalBreath", "criBreath", "hit", "typing", "doorKnock", "skid",
        "bossWarning", "bossLeave", "upgrade", "achievement", "singleCoinDrop", "multiCoinDrop", "lootDrop",
        "purchase", "rage", "pvpWin"};
    return names;
}

Sound Make(std::string_view name, int rate) {
    auto make = [&]() -> std::vector<float> {
        if (name == "bgmMain") return MainTrack(rate);
        if (name == "bgmBoss") return BossTrack(rate);
        if (name == "bgmEvent") return EventTrack(rate);
        if (name == "normalBreath") return Whoosh(rate, 0.28, 500, 2600, kBreathLevel, 0.0);
        // Fuller than a normal breath, yet frequent too under berserker mode.
        if (name == "criBreath") return Whoosh(rate, 0.5, 300, 4200, kCriBreathLevel, 0.35);
        if (name == "hit") return Hit(rate);
        if (name == "typing") return Typing(rate);
        if (name == "doorKnock") return DoorKnock(rate);
        if (name == "skid") return Skid(rate);
        if (name == "bossWarning") return BossWarning(rate);
        // Down a minor triad and sinking: the fight is lost.
        if (name == "bossLeave") return Melody(rate, 1.2, {{67, 0, 0.2}, {63, 0.22, 0.2}, {60, 0.44, 0.25}, {55, 0.7, 0.4}}, Voice::Saw, kBigLevel);
        // Up the major chord with bells above it: a level gained.
        if (name == "upgrade") return Melody(rate, 0.9, {{72, 0, 0.08}, {76, 0.08, 0.08}, {79, 0.16, 0.08}, {84, 0.24, 0.4}}, Voice::Square, kUpgradeLevel, true);
        if (name == "achievement") return Melody(rate, 1.1, {{67, 0, 0.1}, {72, 0.12, 0.1}, {76, 0.24, 0.1}, {79, 0.36, 0.5}, {84, 0.36, 0.5}}, Voice::Square, kBigLevel);
        if (name == "singleCoinDrop") return CoinPings(rate, {0.0}, kCoinLevel);
        if (name == "multiCoinDrop") return CoinPings(rate, {0.0, 0.07, 0.15, 0.21, 0.3}, kCoinLevel);
        // Glassy, high and short: a jewel or an item lands.
        if (name == "lootDrop") return Melody(rate, 0.8, {{91, 0, 0.1}, {98, 0.09, 0.3}}, Voice::Bell, kSmallLevel);
        if (name == "purchase") return Purchase(rate);
        if (name == "rage") return Rage(rate);
        // Ta-ta-ta-taaa on a major chord.
        if (name == "pvpWin") return Melody(rate, 1.4, {{72, 0, 0.11}, {72, 0.14, 0.11}, {72, 0.28, 0.11}, {76, 0.42, 0.25}, {79, 0.7, 0.5}, {84, 0.7, 0.5}}, Voice::Square, kBigLevel, true);
        return {};
    };
    Sound out;
    out.samples = make();
    out.known = !out.samples.empty();
    if (!out.known) out.samples = Beep(rate);
    return out;
}

}  // namespace ew::synth
