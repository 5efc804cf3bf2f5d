/*
 * Checks angle differences, clamped steps and wrapping with small tables of literal inputs and
 * results.
 */
#include "platform/math/scalar.h"

#include <gtest/gtest.h>

namespace ks
{
namespace
{

struct Case
{
    float a;
    float b;
    float expected;
};

class DeltaAngleCases : public ::testing::TestWithParam<Case>
{
};

TEST_P(DeltaAngleCases, IsTheSignedShortestTurn)
{
    EXPECT_NEAR(DeltaAngle(GetParam().a, GetParam().b), GetParam().expected, 1e-4f);
}

// The result lies above -180 and at most 180. Half a turn keeps its plus sign, even from 540,
// which is 180 after one full turn is dropped, while 181 becomes 181 - 360 = -179.
INSTANTIATE_TEST_SUITE_P(Cases, DeltaAngleCases,
                         ::testing::Values(Case{0, 90, 90}, Case{90, 0, -90}, Case{350, 10, 20},
                                           Case{10, 350, -20}, Case{0, 180, 180}, Case{0, 540, 180},
                                           Case{-720, 30, 30}, Case{45, 45, 0},
                                           Case{0, 181, -179}));

struct MoveCase
{
    float current;
    float target;
    float maxDelta;
    float expected;
};

class MoveTowardsCases : public ::testing::TestWithParam<MoveCase>
{
};

TEST_P(MoveTowardsCases, StepsWithoutOvershooting)
{
    const MoveCase& c = GetParam();
    EXPECT_FLOAT_EQ(MoveTowards(c.current, c.target, c.maxDelta), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveTowardsCases,
                         ::testing::Values(MoveCase{0, 10, 3, 3}, MoveCase{10, 0, 3, 7},
                                           MoveCase{0, 2, 3, 2}, MoveCase{-1, -5, 1, -2},
                                           MoveCase{4, 4, 1, 4}));

TEST(Scalar, RepeatWrapsIntoTheRange)
{
    EXPECT_FLOAT_EQ(Repeat(-30, 360), 330);
    EXPECT_FLOAT_EQ(Repeat(725, 360), 5);
    EXPECT_FLOAT_EQ(Repeat(360, 360), 0);
    // In float, -1e-7 + 360 rounds to 360 itself, so adding the length once would return the
    // excluded upper end. The range is half-open.
    EXPECT_LT(Repeat(-1e-7f, 360), 360.0f);
}

}  // namespace
}  // namespace ks
