#include "platform/engine/curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ks
{
namespace
{

constexpr float INF = std::numeric_limits<float>::infinity();

TEST(AnimationCurve, HermiteReproducesACubicFromItsEndSlopes)
{
    // f(t) = t^3 on [0, 2]: f(0) = 0, f'(0) = 0, f(2) = 8, f'(2) = 12. A hermite
    // segment is exact for cubics, so this catches a tangent not scaled by the
    // segment's length as well as a wrong basis.
    const AnimationCurve cubic({{0.0f, 0.0f, 0.0f, 0.0f}, {2.0f, 8.0f, 12.0f, 0.0f}});
    for (float t : {0.25f, 0.5f, 1.0f, 1.5f, 1.9f})
    {
        EXPECT_NEAR(cubic.Evaluate(t), t * t * t, 1e-5f) << "t = " << t;
    }
}

TEST(AnimationCurve, UsesLeftOutAndRightInTangents)
{
    // Middle key with different in and out slopes: the first segment must end
    // on slope 4 (its in tangent), the second start on slope -2 (its out).
    const AnimationCurve curve(
        {{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 4.0f, -2.0f}, {2.0f, 0.0f, 0.0f, 0.0f}});
    const float h = 1e-3f;
    EXPECT_NEAR((curve.Evaluate(1.0f - h) - curve.Evaluate(1.0f - 2 * h)) / h, 4.0f, 0.05f);
    EXPECT_NEAR((curve.Evaluate(1.0f + 2 * h) - curve.Evaluate(1.0f + h)) / h, -2.0f, 0.05f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 1.0f);
}

TEST(AnimationCurve, ShapedConstructors)
{
    const AnimationCurve line = AnimationCurve::Linear(1.0f, 10.0f, 3.0f, 20.0f);
    EXPECT_NEAR(line.Evaluate(1.5f), 12.5f, 1e-5f);
    EXPECT_NEAR(line.Evaluate(2.0f), 15.0f, 1e-5f);
    const AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);  // smoothstep
    EXPECT_FLOAT_EQ(AnimationCurve::Constant(7.0f).Evaluate(123.0f), 7.0f);
}

TEST(AnimationCurve, HoldsEndValuesOutsideTheKeys)
{
    const AnimationCurve curve = AnimationCurve::Linear(1.0f, 5.0f, 2.0f, 9.0f);
    struct Case
    {
        float time;
        float expected;
    };
    for (const Case& c : {Case{-100.0f, 5.0f}, Case{1.0f, 5.0f}, Case{2.0f, 9.0f}, Case{1e9f, 9.0f},
                          Case{INF, 9.0f}, Case{-INF, 5.0f}, Case{std::nanf(""), 5.0f}})
    {
        EXPECT_FLOAT_EQ(curve.Evaluate(c.time), c.expected) << "t = " << c.time;
    }
}

TEST(AnimationCurve, EmptyAndSingleKey)
{
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    EXPECT_FLOAT_EQ(AnimationCurve({{3.0f, -2.0f, 5.0f, 5.0f}}).Evaluate(0.0f), -2.0f);
    EXPECT_FLOAT_EQ(AnimationCurve({{3.0f, -2.0f, 5.0f, 5.0f}}).Evaluate(9.0f), -2.0f);
}

TEST(AnimationCurve, InfiniteTangentMakesAStep)
{
    const AnimationCurve step({{0.0f, 1.0f, 0.0f, INF}, {1.0f, 3.0f, 0.0f, 0.0f}});
    EXPECT_FLOAT_EQ(step.Evaluate(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 3.0f);
    const AnimationCurve inStep({{0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 3.0f, -INF, 0.0f}});
    EXPECT_FLOAT_EQ(inStep.Evaluate(0.5f), 1.0f);
}

TEST(AnimationCurve, KeysAreSortedAndEqualTimesJump)
{
    AnimationCurve curve({{2.0f, 20.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}});
    EXPECT_FLOAT_EQ(curve.StartTime(), 0.0f);
    EXPECT_FLOAT_EQ(curve.EndTime(), 2.0f);
    // A second key at t = 1 after the first makes an instant jump from 10 to 50.
    EXPECT_EQ(curve.AddKey({1.0f, 10.0f, 0.0f, 0.0f}), 1u);
    EXPECT_EQ(curve.AddKey({1.0f, 50.0f, 0.0f, 0.0f}), 2u);
    ASSERT_EQ(curve.KeyCount(), 4u);
    EXPECT_NEAR(curve.Evaluate(0.9999f), 10.0f, 1e-3f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 50.0f);
    EXPECT_NEAR(curve.Evaluate(1.0001f), 50.0f, 1e-3f);
}

}  // namespace
}  // namespace ks
