// ShakeMotion: the movement of a camera shake, apart from any camera. Each
// Shake adds a burst of smooth noise that fades out over its duration in game
// time; bursts that overlap add up. When the last one is over the offset is
// exactly zero, so the camera is back at rest and nothing keeps shaking.
//
//     ks::ShakeMotion shake;
//     shake.Shake(0.4f, 0.3f, 12.0f);        // 0.4 s, amplitude 0.3, 12 wobbles a second
//     ...each frame:
//     shake.Advance(deltaTime);
//     ks::ShakeOffset offset = shake.Offset();
//
// An amplitude of 1 moves the camera up to about 1 world unit along its own
// right and up axes and turns it up to about 1 degree about each axis.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace ks
{

struct ShakeOffset
{
    // Along the camera's own axes.
    glm::vec3 localPosition{0.0f};
    // Applied after the camera's own rotation.
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class ShakeMotion
{
public:
    // duration in seconds, frequency in wobbles a second. A duration, an
    // amplitude or a frequency that is not a positive number gives no shake.
    void Shake(float duration, float amplitude, float frequency);
    // Ends every shake at once; the offset is zero from here on.
    void Stop() { bursts.clear(); }
    // Game time; a negative or NaN step counts as 0.
    void Advance(float deltaTime);

    bool Active() const { return !bursts.empty(); }
    ShakeOffset Offset() const;

private:
    struct Burst
    {
        float duration = 0.0f;
        float amplitude = 0.0f;
        float frequency = 0.0f;
        float elapsed = 0.0f;
        std::uint32_t seed = 0;
    };

    std::vector<Burst> bursts;
    std::uint32_t nextSeed = 1;
};

// Smooth one-dimensional noise in -1..1: 0 at every whole x, continuous with
// a continuous slope everywhere. The same seed gives the same curve.
float SmoothNoise(float x, std::uint32_t seed);

}  // namespace ks
