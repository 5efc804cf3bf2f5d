/*
 * Fixes the conventions of the rotation helpers: angles in degrees, forward along +Z, up along +Y,
 * and positive yaw turning forward towards +X. Most tests rotate a world axis and compare the
 * resulting vector, which avoids the question of a quaternion's sign. The others read Euler angles
 * back, look along a direction, or take limited steps towards a target.
 */
#include "platform/math/rotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "support/expect_near.h"

namespace ks
{
namespace
{

using ks::testing::ExpectNear;

TEST(Rotation, YawTurnsForwardTowardRight)
{
    for (float degrees : {0.0f, 30.0f, 90.0f, 135.0f, 270.0f})
    {
        const float a = glm::radians(degrees);
        // At 0 degrees this is {0, 0, 1}, at 90 it is {1, 0, 0}, and at 270 it is {-1, 0, 0}.
        ExpectNear(FromEuler({0, degrees, 0}) * WORLD_FORWARD, {std::sin(a), 0, std::cos(a)});
    }
}

TEST(Rotation, PositivePitchTipsForwardDown)
{
    ExpectNear(FromEuler({90, 0, 0}) * WORLD_FORWARD, {0, -1, 0});
}

TEST(Rotation, EulerAppliesZThenXThenY)
{
    // Roll 90 sends up to -X; yaw 90 then sends -X to +Z. Any other order
    // lands elsewhere.
    ExpectNear(FromEuler({0, 90, 90}) * WORLD_UP, {0, 0, 1});
    // Roll 90 leaves forward alone; pitch 90 sends it down.
    ExpectNear(FromEuler({90, 0, 90}) * WORLD_FORWARD, {0, -1, 0});
}

struct EulerCase
{
    glm::vec3 given;
    // May differ from the given angles, since several triples describe the same rotation and
    // ToEuler settles on one.
    glm::vec3 readBack;
};

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase>
{
};

TEST_P(EulerRoundTrip, ReadsBackEachAngleIn0To360)
{
    // Angles are compared as plain numbers without wrapping, so a reading just under 360 would
    // fail where 0 is expected.
    ExpectNear(ToEuler(FromEuler(GetParam().given)), GetParam().readBack, 1e-2f);
}

// Negative and large angles wrap: -30 becomes 330, and 450 becomes 90. A pitch of 300 is the same
// as -60, within 90 of level, so it stays. A pitch of 100 reads as 180 - 100 = 80 with yaw and
// roll turned by 180. At pitch 90, yaw and roll turn about the same axis, so 30 and 20 merge into
// a yaw of 30 - 20 = 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, EulerRoundTrip,
    ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{10, 20, 30}, {10, 20, 30}},
                      EulerCase{{-30, -45, -60}, {330, 315, 300}},
                      EulerCase{{0, 450, 0}, {0, 90, 0}}, EulerCase{{80, 200, 350}, {80, 200, 350}},
                      EulerCase{{300, 10, 180}, {300, 10, 180}},
                      // Past 90 the pitch folds over: yaw and roll turn half way.
                      EulerCase{{100, 0, 0}, {80, 180, 180}},
                      // At the pole the roll is folded into the yaw.
                      EulerCase{{90, 30, 20}, {90, 10, 0}}));

TEST(Rotation, LookRotationAlongPlusXHasYaw90)
{
    const glm::quat look = LookRotation({1, 0, 0});
    ExpectNear(ToEuler(look), {0, 90, 0});
    ExpectNear(look * WORLD_FORWARD, {1, 0, 0});
    ExpectNear(look * WORLD_UP, {0, 1, 0});
}

TEST(Rotation, LookRotationKeepsUpAsCloseAsItCan)
{
    const glm::vec3 forward = glm::normalize(glm::vec3(1, 1, 1));
    const glm::quat look = LookRotation(forward);
    ExpectNear(look * WORLD_FORWARD, forward);
    // Up cannot stay vertical when looking upwards at a slant, so the test asks for a level right
    // axis and an up that still points upwards.
    EXPECT_NEAR(glm::dot(look * WORLD_RIGHT, WORLD_UP), 0.0f, 1e-5f) << "no roll";
    EXPECT_GT((look * WORLD_UP).y, 0.0f);
}

TEST(Rotation, LookRotationDegenerateDirections)
{
    // A zero vector has no direction to look along and leaves forward as it was. Straight up and
    // down are parallel to the up axis, where a cross product with it vanishes; only forward is
    // checked there.
    ExpectNear(LookRotation({0, 0, 0}) * WORLD_FORWARD, WORLD_FORWARD);
    ExpectNear(LookRotation({0, 2, 0}) * WORLD_FORWARD, {0, 1, 0});
    ExpectNear(LookRotation({0, -1, 0}) * WORLD_FORWARD, {0, -1, 0});
}

TEST(Rotation, RotateTowardsStepsByAtMostTheGivenAngle)
{
    const glm::quat from = FromEuler({0, 0, 0});
    const glm::quat to = FromEuler({0, 90, 0});
    const glm::quat stepped = RotateTowards(from, to, 30.0f);
    EXPECT_NEAR(Angle(from, stepped), 30.0f, 1e-3f);
    EXPECT_NEAR(Angle(stepped, to), 60.0f, 1e-3f);
    EXPECT_NEAR(Angle(RotateTowards(from, to, 200.0f), to), 0.0f, 1e-3f) << "no overshoot";
    // The short way round: from yaw 10 to yaw 350 is 20 degrees.
    EXPECT_NEAR(ToEuler(RotateTowards(FromEuler({0, 10, 0}), FromEuler({0, 350, 0}), 5.0f)).y, 5.0f,
                1e-2f);
}

TEST(Rotation, MoveTowardsOnPoints)
{
    ExpectNear(MoveTowards({0, 0, 0}, {10, 0, 0}, 3.0f), {3, 0, 0});
    // The target is 5 away and the step allows 10, so the point stops on the target. In the next
    // case the distance is zero, and there is no direction to normalise.
    ExpectNear(MoveTowards({0, 0, 0}, {0, 3, 4}, 10.0f), {0, 3, 4});
    ExpectNear(MoveTowards({1, 1, 1}, {1, 1, 1}, 1.0f), {1, 1, 1});
}

}  // namespace
}  // namespace ks
