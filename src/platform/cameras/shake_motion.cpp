#include "platform/cameras/shake_motion.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "platform/math/rotation.h"

namespace ks
{

namespace
{

// Rotation noise is weaker than it might be: a degree of turn moves what
// the camera sees far more than a unit of sideways slide.
constexpr float DEGREES_PER_AMPLITUDE = 1.0f;

// Channels of one burst: right, up, pitch, yaw, roll. Each reads the noise
// with its own seed so they wander independently.
constexpr int CHANNEL_COUNT = 5;

std::uint32_t Hash(std::int64_t lattice, std::uint32_t seed)
{
    auto h = static_cast<std::uint32_t>(static_cast<std::uint64_t>(lattice) & 0xffffffffu);
    h ^= seed * 0x9e3779b9u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

// A slope in -1..1 for one lattice point.
float Gradient(std::int64_t lattice, std::uint32_t seed)
{
    return static_cast<float>(Hash(lattice, seed) & 0xffffu) / 32767.5f - 1.0f;
}

}  // namespace

float SmoothNoise(float x, std::uint32_t seed)
{
    if (!std::isfinite(x))
    {
        return 0.0f;
    }
    const float cell = std::floor(x);
    const float f = x - cell;
    const auto i = static_cast<std::int64_t>(cell);
    const float left = Gradient(i, seed) * f;
    const float right = Gradient(i + 1, seed) * (f - 1.0f);
    const float fade = f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f);
    // Gradient noise in one dimension stays within -0.5..0.5.
    return std::clamp(2.0f * (left + (right - left) * fade), -1.0f, 1.0f);
}

void ShakeMotion::Shake(float duration, float amplitude, float frequency)
{
    if (!(duration > 0.0f) || !(amplitude > 0.0f) || !(frequency > 0.0f) ||
        !std::isfinite(duration) || !std::isfinite(amplitude) || !std::isfinite(frequency))
    {
        return;
    }
    bursts.push_back({.duration = duration,
                      .amplitude = amplitude,
                      .frequency = frequency,
                      .elapsed = 0.0f,
                      .seed = nextSeed});
    nextSeed += CHANNEL_COUNT;
}

void ShakeMotion::Advance(float deltaTime)
{
    if (!(deltaTime > 0.0f))
    {
        return;
    }
    for (Burst& burst : bursts)
    {
        burst.elapsed += deltaTime;
    }
    std::erase_if(bursts, [](const Burst& burst) { return burst.elapsed >= burst.duration; });
}

ShakeOffset ShakeMotion::Offset() const
{
    ShakeOffset offset;
    glm::vec3 turn{0.0f};
    for (const Burst& burst : bursts)
    {
        const float remaining = 1.0f - burst.elapsed / burst.duration;
        // Squared fall-off: strong at the hit, settling gently to nothing.
        const float strength = burst.amplitude * remaining * remaining;
        const float x = burst.elapsed * burst.frequency;
        float channel[CHANNEL_COUNT];
        for (int c = 0; c < CHANNEL_COUNT; ++c)
        {
            channel[c] = SmoothNoise(x, burst.seed + static_cast<std::uint32_t>(c)) * strength;
        }
        offset.localPosition += glm::vec3(channel[0], channel[1], 0.0f);
        turn += glm::vec3(channel[2], channel[3], channel[4]) * DEGREES_PER_AMPLITUDE;
    }
    if (!bursts.empty())
    {
        offset.localRotation = FromEuler(turn);
    }
    return offset;
}

}  // namespace ks
