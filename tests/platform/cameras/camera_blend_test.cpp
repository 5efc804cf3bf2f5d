/*
 * Drives CameraBlend by hand, without an engine or a scene. Start sets the pose to leave and the
 * time to take, Advance adds elapsed seconds, and Apply mixes from that pose towards the target
 * given in the same call, so the target may move while the blend runs. Advance comes before Apply,
 * because Apply shows the progress reached so far.
 */
#include "platform/cameras/camera_blend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/math/rotation.h"

namespace ks
{
namespace
{

CameraPose Pose(glm::vec3 position, float yaw, float fieldOfView)
{
    return {
        .position = position, .rotation = FromEuler({0.0f, yaw, 0.0f}), .fieldOfView = fieldOfView};
}

TEST(CameraBlend, MidpointIsHalfwayInPositionRotationAndFieldOfView)
{
    const CameraPose from = Pose({0, 0, 0}, 0.0f, 40.0f);
    const CameraPose to = Pose({10, 4, -2}, 90.0f, 60.0f);
    CameraBlend blend;
    blend.Start(from, 2.0f);
    // Two steps of 0.5 s on a 2 s blend give progress 0.25, then 0.5. Yaw is in degrees, so
    // halfway to 90 reads back as 45.
    blend.Advance(0.5f);
    const CameraPose quarter = blend.Apply(to);
    blend.Advance(0.5f);
    const CameraPose half = blend.Apply(to);

    EXPECT_FLOAT_EQ(blend.Progress(), 0.5f);
    EXPECT_NEAR(half.position.x, 5.0f, 1e-5f);
    EXPECT_NEAR(half.position.y, 2.0f, 1e-5f);
    EXPECT_NEAR(half.position.z, -1.0f, 1e-5f);
    EXPECT_NEAR(ToEuler(half.rotation).y, 45.0f, 1e-3f);
    EXPECT_NEAR(half.fieldOfView, 50.0f, 1e-4f);
    // Eased: a quarter of the time covers less than a quarter of the way.
    EXPECT_GT(quarter.position.x, 0.0f);
    EXPECT_LT(quarter.position.x, 2.5f);
}

TEST(CameraBlend, EndsExactlyOnTheTargetAndFollowsItAfterwards)
{
    CameraBlend blend;
    blend.Start(Pose({0, 0, 0}, 0.0f, 60.0f), 1.0f);
    for (int i = 0; i < 59; ++i)
    {
        // 59 steps of 1/60 s stop one step short of the full second; the following step of 1/30 s
        // runs past the end.
        blend.Advance(1.0f / 60.0f);
    }
    EXPECT_TRUE(blend.Active());
    blend.Advance(1.0f / 30.0f);
    EXPECT_FALSE(blend.Active());
    const CameraPose moved = Pose({3.1f, 2.2f, 1.3f}, 33.0f, 55.0f);
    const CameraPose shown = blend.Apply(moved);
    // Compared exactly: a finished blend has to give back the target itself, with no rounding left
    // over from mixing.
    EXPECT_EQ(shown.position, moved.position);
    EXPECT_EQ(shown.rotation, moved.rotation);
    EXPECT_EQ(shown.fieldOfView, moved.fieldOfView);
}

TEST(CameraBlend, ZeroNegativeOrNonFiniteTimeIsACut)
{
    const CameraPose target = Pose({1, 2, 3}, 10.0f, 60.0f);
    for (const float time : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity()})
    {
        CameraBlend blend;
        blend.Start(Pose({9, 9, 9}, 0.0f, 60.0f), time);
        EXPECT_FALSE(blend.Active()) << time;
        EXPECT_EQ(blend.Apply(target).position, target.position) << time;
    }
}

TEST(CameraBlend, BadStepsDoNotMoveTheBlend)
{
    CameraBlend blend;
    blend.Start(Pose({0, 0, 0}, 0.0f, 60.0f), 1.0f);
    // A negative step would run the blend backwards, and a NaN once added to the elapsed time
    // would stay in it.
    blend.Advance(-5.0f);
    blend.Advance(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(blend.Active());
    EXPECT_FLOAT_EQ(blend.Progress(), 0.0f);
}

}  // namespace
}  // namespace ks
