/*
 * Pins the easing curves by their values at both ends, at a quarter and half of the way, and
 * outside the range 0 to 1. The curves come from one parameter table, so a new one is covered by
 * adding its row. A separate test takes names to curves and back.
 */
#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include <tuple>

namespace ks
{
namespace
{

// Known values at the middle and a quarter of the way pin each formula.
class EaseValues : public ::testing::TestWithParam<std::tuple<Ease, float, float>>
{
};

TEST_P(EaseValues, MatchesTheCurveAndItsEnds)
{
    const auto [ease, quarter, half] = GetParam();
    EXPECT_FLOAT_EQ(Evaluate(ease, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(Evaluate(ease, 1.0f), 1.0f);
    EXPECT_NEAR(Evaluate(ease, 0.25f), quarter, 1e-5f);
    EXPECT_NEAR(Evaluate(ease, 0.5f), half, 1e-5f);
    // Input outside 0 to 1 is held at the nearer end, so -1 gives 0 and 2 gives 1.
    EXPECT_FLOAT_EQ(Evaluate(ease, -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(Evaluate(ease, 2.0f), 1.0f);
}

// Out curves mirror the in curves: OutQuad at a quarter is 1 - 0.75² = 0.4375. Linear and the
// in-out curves share 0.5 at half way, so only the quarter tells them apart; InOutCubic has 4 x
// 0.25³ = 0.0625 there.
INSTANTIATE_TEST_SUITE_P(AllEases, EaseValues,
                         ::testing::Values(std::make_tuple(Ease::Linear, 0.25f, 0.5f),
                                           std::make_tuple(Ease::InQuad, 0.0625f, 0.25f),
                                           std::make_tuple(Ease::OutQuad, 0.4375f, 0.75f),
                                           std::make_tuple(Ease::InOutQuad, 0.125f, 0.5f),
                                           std::make_tuple(Ease::InCubic, 0.015625f, 0.125f),
                                           std::make_tuple(Ease::OutCubic, 0.578125f, 0.875f),
                                           std::make_tuple(Ease::InOutCubic, 0.0625f, 0.5f),
                                           std::make_tuple(Ease::InSine, 0.0761205f, 0.2928932f),
                                           std::make_tuple(Ease::OutSine, 0.3826834f, 0.7071068f),
                                           std::make_tuple(Ease::InOutSine, 0.1464466f, 0.5f)));

TEST(EaseNames, RoundTripAndRejectUnknown)
{
    for (Ease ease : {Ease::Linear, Ease::OutQuad, Ease::InOutCubic, Ease::InOutSine})
    {
        EXPECT_EQ(EaseFromName(EaseName(ease)), ease);
    }
    // Names are matched with their case; an unknown or empty one gives an empty optional, not the
    // default.
    EXPECT_FALSE(EaseFromName("outquad").has_value());
    EXPECT_FALSE(EaseFromName("").has_value());
    EXPECT_EQ(DEFAULT_EASE, Ease::OutQuad);
}

}  // namespace
}  // namespace ks
