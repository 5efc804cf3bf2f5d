#include "runner/steering.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// The smoothing step exactly as written, in double precision, as the
// reference the float version must meet.
double Reference(double pastPosition, double pastTarget, double target, double speed, double dt)
{
    const double k = dt * speed;
    const double v = (target - pastTarget) / k;
    return target - v + (pastPosition - pastTarget + v) * std::exp(-k);
}

struct SmoothCase
{
    float pastPosition, pastTarget, target, speed, dt;
};

TEST(SteeringSmoothApproachTest, MeetsTheFormulaAcrossStiffnessesAndSteps)
{
    const SmoothCase cases[] = {
        {0.0f, 0.0f, 3.0f, 7.0f, 1.0f / 60.0f},    // the usual step from rest
        {1.0f, 1.0f, -4.9f, 7.0f, 1.0f / 15.0f},   // a long frame toward the left bound
        {2.0f, 1.5f, 5.4f, 7.0f, 1.0f / 60.0f},    // the bicycle pushed off its last x
        {0.0f, 0.0f, 3.0f, 200.0f, 1.0f / 15.0f},  // stiff: nearly there in one step
        {0.0f, 0.0f, 3.0f, 7.0f, 1e-6f},           // a slowed-down frame: tiny k
    };
    for (const SmoothCase& c : cases)
    {
        const float x =
            Runner::SmoothApproach(c.pastPosition, c.pastTarget, c.target, c.speed, c.dt);
        EXPECT_NEAR(x, Reference(c.pastPosition, c.pastTarget, c.target, c.speed, c.dt), 2e-6)
            << "from " << c.pastPosition << " toward " << c.target << ", k " << c.speed * c.dt;
    }
}

// Standing on its remembered x the bicycle moves the share (1 - e^-k) / k of
// the way; on the target it stays exactly there.
TEST(SteeringSmoothApproachTest, FromItsOwnXItMovesAShareOfTheWay)
{
    const float k = 7.0f / 60.0f;
    const float expected = 3.0f - 3.0f * (1.0f - std::exp(-k)) / k;
    EXPECT_NEAR(Runner::SmoothApproach(0.0f, 0.0f, 3.0f, 7.0f, 1.0f / 60.0f), expected, 1e-6f);
    EXPECT_EQ(Runner::SmoothApproach(2.5f, 2.5f, 2.5f, 7.0f, 1.0f / 60.0f), 2.5f);
}

// No time passed (or no stiffness): the formula would divide by zero; the
// bicycle stays where it is, a finite number.
TEST(SteeringSmoothApproachTest, ZeroStepLeavesThePositionAsItIs)
{
    EXPECT_EQ(Runner::SmoothApproach(1.25f, 1.0f, 5.0f, 7.0f, 0.0f), 1.25f);
    EXPECT_EQ(Runner::SmoothApproach(1.25f, 1.0f, 5.0f, 0.0f, 1.0f / 60.0f), 1.25f);
    EXPECT_EQ(Runner::SmoothApproach(-2.0f, -2.0f, -2.0f, 7.0f, 0.0f), -2.0f);
}

TEST(SteeringAngleTest, AnglesReduceToPlusMinus180)
{
    EXPECT_EQ(Runner::SignedAngle(180.0f), 180.0f);
    EXPECT_EQ(Runner::SignedAngle(181.0f), -179.0f);
    EXPECT_EQ(Runner::SignedAngle(360.0f), 0.0f);
    EXPECT_EQ(Runner::SignedAngle(725.0f), 5.0f);
    EXPECT_EQ(Runner::SignedAngle(-10.0f), -10.0f);
}

struct LeanCase
{
    float inputX, z, expected;
};

// AngularSpeed 100 and a step of 0.1 s: a full sideways share moves the lean
// by 10 degrees, toward negative z when moving toward +x, inside +-20.
TEST(SteeringRotateZTest, LeansAgainstTheSidewaysMotionWithinTheLimit)
{
    const LeanCase cases[] = {
        {1.0f, 0.0f, -10.0f},   {-1.0f, 0.0f, 10.0f},
        {0.5f, 355.0f, -10.0f}, {1.0f, 345.0f, -20.0f},  // -15 - 10 held at the limit
        {-1.0f, 15.0f, 20.0f},  {0.0f, 30.0f, 20.0f},    // a lean past the limit comes back to it
        {0.0f, 0.0f, 0.0f},
    };
    for (const LeanCase& c : cases)
    {
        EXPECT_NEAR(Runner::RotateZ({c.inputX, 0, 0.8f}, {0, 0, c.z}, 100.0f, 0.1f), c.expected,
                    1e-4f)
            << "input x " << c.inputX << " from z " << c.z;
    }
}

struct ReverseCase
{
    float z, expected;
};

// ReverseAngularSpeed 60 and a step of 0.1 s take back 6 degrees, never
// past upright; a lean of exactly 0 stays 0.
TEST(SteeringReverseZTest, ReturnsTowardUprightWithoutSwingingPast)
{
    const ReverseCase cases[] = {
        {0.0f, 0.0f},   {10.0f, 4.0f}, {350.0f, -4.0f},   {5.0f, 0.0f},
        {355.0f, 0.0f}, {6.0f, 0.0f},  {190.0f, -164.0f},
    };
    for (const ReverseCase& c : cases)
    {
        EXPECT_NEAR(Runner::ReverseZ({12, 0, c.z}, 60.0f, 0.1f), c.expected, 1e-4f)
            << "from z " << c.z;
    }
    EXPECT_EQ(Runner::ReverseZ({0, 0, 0}, 60.0f, 0.1f), 0.0f);
}

}  // namespace
