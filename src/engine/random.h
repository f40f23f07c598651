#pragma once
#include <cstdint>

namespace engine {

// PCG32 (XSH-RR, 64-bit state), seeded through SplitMix64. Fully specified here so that the same
// seed gives the same draws with every compiler and standard library.
class Random {
public:
    Random() : Random(0x853c49e6748fea9bULL) {}
    explicit Random(uint64_t seed) { reseed(seed); }

    void reseed(uint64_t seed);
    uint32_t nextU32();

    // Uniform integer in [a, b); b <= a gives a (an empty range has only its start).
    int range(int a, int b);
    // The run generator's spelling of the same draw.
    int Next(int a, int b) { return range(a, b); }
    int Next(int b) { return range(0, b); }

    // Uniform float in [0, 1] (both ends reachable, like the engine's value this replaces).
    float value();
    // Uniform float in [a, b].
    float rangeFloat(float a, float b);

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 1;
};

uint64_t splitMix64(uint64_t& state);

}  // namespace engine
