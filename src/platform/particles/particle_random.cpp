#include "platform/particles/particle_random.h"

namespace ks
{

void ParticleRandom::Reseed(std::uint64_t seed)
{
    // A splitmix step spreads small neighbouring seeds apart.
    std::uint64_t z = seed + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    state = z ^ (z >> 31);
}

std::uint32_t ParticleRandom::Next()
{
    // PCG-XSH-RR: small state, good enough spread for visual noise.
    const std::uint64_t old = state;
    state = old * 6364136223846793005ull + 1442695040888963407ull;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rotation) | (xorshifted << ((32u - rotation) & 31u));
}

float ParticleRandom::Unit()
{
    // The top 24 bits fit a float's mantissa exactly, so 1 is never reached.
    return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f);
}

}  // namespace ks
