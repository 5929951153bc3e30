#pragma once
// The game's sounds, made from oscillators and noise rather than files: every
// clip of the audio table, the breath, hit and typing sounds and the three
// music tracks. Deterministic, so every run sounds the same.
#include <string_view>
#include <vector>

namespace ew::synth {

struct Sound {
    std::vector<float> samples;  // mono, -1 … 1
    bool known = false;          // false: a name this module has no sound for (a quiet beep)
};

// The sound for a clip or track name at `rate` samples per second. Tracks
// loop without a seam: notes that ring past the end carry over to the start.
Sound Make(std::string_view name, int rate);

// The names this module makes, tracks included.
const std::vector<std::string_view>& Names();

}  // namespace ew::synth
