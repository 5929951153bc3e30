#pragma once
#include <cstdint>

namespace ew {

// The one seedable random source of a Game. Platform-independent (it does not
// use the standard distributions, whose results differ between libraries), so
// a seed replays the same game everywhere.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint64_t SeedValue() const { return _seed; }

    // Float in [min, max], both ends included (either order).
    float Range(float min, float max);
    // Integer in [min, max): the top is excluded; returns min when max <= min.
    int Range(int min, int max);
    // Float in [0, 1], both ends included.
    float Value();
    // Float in [0, 1), for rules that need a half-open draw.
    float Value01HalfOpen();

    std::uint64_t NextU64();

private:
    std::uint64_t _s[4] = {};
    std::uint64_t _seed = 1;
};

}  // namespace ew
