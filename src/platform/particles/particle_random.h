// ParticleRandom: the small, seedable random source behind particle effects.
// The same seed gives the same numbers on every machine and compiler (unlike
// the standard distributions), so headless runs of an effect repeat exactly.
#pragma once

#include <cstdint>

namespace ks
{

class ParticleRandom
{
public:
    explicit ParticleRandom(std::uint64_t seed = 0) { Reseed(seed); }
    void Reseed(std::uint64_t seed);

    std::uint32_t Next();
    // Uniform in [0, 1).
    float Unit();
    // Uniform in [low, high).
    float Range(float low, float high) { return low + (high - low) * Unit(); }

private:
    std::uint64_t state = 0;
};

}  // namespace ks
