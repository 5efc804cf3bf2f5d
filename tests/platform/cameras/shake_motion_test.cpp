/*
 * Steps ShakeMotion with fixed times and reads its offset after each step, then checks the noise
 * function by itself. Shake takes a duration, an amplitude and a frequency, Advance moves time on,
 * and Offset gives the displacement for the time reached. Several shakes may run at once, and the
 * motion stays active until the last has ended.
 */
#include "platform/cameras/shake_motion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

namespace ks
{
namespace
{

constexpr float STEP = 1.0f / 60.0f;

// Exact comparison with zero and the identity rotation (w comes first), so even a tiny leftover
// offset counts as not at rest.
bool AtRest(const ShakeOffset& offset)
{
    return offset.localPosition == glm::vec3(0.0f) &&
           offset.localRotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

TEST(ShakeMotion, ShakesForItsDurationThenRestsExactly)
{
    ShakeMotion shake;
    shake.Shake(0.5f, 1.0f, 10.0f);
    float largest = 0.0f;
    int frames = 0;
    // The cap turns a shake that never ends into a failed count rather than a hanging test. 0.5 s
    // at 1/60 s is 30 steps.
    while (shake.Active() && frames < 1000)
    {
        shake.Advance(STEP);
        largest = std::max(largest, std::abs(shake.Offset().localPosition.x));
        ++frames;
    }
    EXPECT_EQ(frames, 30);
    EXPECT_GT(largest, 0.05f);
    EXPECT_LE(largest, 1.0f);
    EXPECT_TRUE(AtRest(shake.Offset()));
}

TEST(ShakeMotion, FadesOut)
{
    ShakeMotion shake;
    shake.Shake(1.0f, 1.0f, 20.0f);
    float early = 0.0f;
    float late = 0.0f;
    for (int i = 0; i < 60; ++i)
    {
        shake.Advance(STEP);
        const float size = glm::length(shake.Offset().localPosition);
        // Compares the peak of the first third with that of the last. A single pair of frames
        // would not do, as noise can pass through zero at any strength.
        if (i < 20)
        {
            early = std::max(early, size);
        }
        else if (i >= 40)
        {
            late = std::max(late, size);
        }
    }
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(late, early * 0.2f);
}

TEST(ShakeMotion, OverlappingShakesEndWithTheLongest)
{
    ShakeMotion shake;
    shake.Shake(0.25f, 1.0f, 10.0f);
    shake.Advance(0.1f);
    // The first shake ends at 0.25 s. This one starts at 0.1 s and ends at 0.6 s, so at 0.4 s it
    // runs alone and at 0.65 s both are over.
    shake.Shake(0.5f, 0.5f, 7.3f);
    shake.Advance(0.3f);
    EXPECT_TRUE(shake.Active());
    EXPECT_FALSE(AtRest(shake.Offset()));
    shake.Advance(0.25f);
    EXPECT_FALSE(shake.Active());
    EXPECT_TRUE(AtRest(shake.Offset()));
}

TEST(ShakeMotion, BadValuesGiveNoShake)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Values
    {
        float duration, amplitude, frequency;
    };
    // Four bad durations, then two bad amplitudes and two bad frequencies, each beside values that
    // are valid.
    for (const Values v : {Values{0, 1, 1}, Values{-1, 1, 1}, Values{nan, 1, 1}, Values{inf, 1, 1},
                           Values{1, 0, 1}, Values{1, nan, 1}, Values{1, 1, 0}, Values{1, 1, inf}})
    {
        ShakeMotion shake;
        shake.Shake(v.duration, v.amplitude, v.frequency);
        EXPECT_FALSE(shake.Active()) << v.duration << " " << v.amplitude << " " << v.frequency;
    }
}

TEST(SmoothNoise, ZeroOnTheLatticeBoundedAndContinuous)
{
    for (int i = -3; i <= 3; ++i)
    {
        EXPECT_EQ(SmoothNoise(static_cast<float>(i), 7), 0.0f);
    }
    float previous = SmoothNoise(0.0f, 7);
    // Covers 0 to 4 in steps of 0.001, across several lattice points, where a badly joined noise
    // would jump.
    for (int i = 1; i <= 4000; ++i)
    {
        const float value = SmoothNoise(static_cast<float>(i) * 0.001f, 7);
        EXPECT_LE(std::abs(value), 1.0f);
        EXPECT_LT(std::abs(value - previous), 0.01f);
        previous = value;
    }
    EXPECT_NE(SmoothNoise(0.5f, 1), SmoothNoise(0.5f, 2));
}

}  // namespace
}  // namespace ks
