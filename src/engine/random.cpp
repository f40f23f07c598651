/*
 * Produces repeatable random numbers from a 64-bit state. Every draw goes through nextU32, so the
 * order of calls decides the sequence, and range may use up more than one draw.
 */
#include "engine/random.h"

namespace engine {

uint64_t splitMix64(uint64_t& state) {
    uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

void Random::reseed(uint64_t seed) {
    uint64_t sm = seed;
    uint64_t initState = splitMix64(sm);
    // The increment must be odd for the state to run through its full period.
    inc_ = (splitMix64(sm) << 1) | 1u;
    state_ = 0;
    nextU32();
    state_ += initState;
    nextU32();
}

uint32_t Random::nextU32() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns a shift of 32 into 0 when rot is 0; shifting by the full width is undefined.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::range(int a, int b) {
    if (b <= a) return a;
    // Lemire's multiply-and-reject: unbiased for every bound.
    auto bound = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
    uint64_t m = static_cast<uint64_t>(nextU32()) * bound;
    auto low = static_cast<uint32_t>(m);
    if (low < bound) {
        // This is 2^32 mod bound. For bound 6 it is 4, so low values 0 to 3 are redrawn.
        uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            m = static_cast<uint64_t>(nextU32()) * bound;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(m >> 32));
}

float Random::value() {
    // 24 bits over 2^24 - 1 steps so that both 0 and 1 come out.
    return static_cast<float>(nextU32() >> 8) / 16777215.0f;
}

float Random::rangeFloat(float a, float b) { return a + (b - a) * value(); }

}  // namespace engine
