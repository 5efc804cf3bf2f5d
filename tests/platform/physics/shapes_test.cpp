#include "platform/physics/shapes.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace ks
{
namespace
{

float Distance(glm::vec3 a, glm::vec3 b)
{
    return glm::length(a - b);
}

TEST(ShapesTest, BoxTakesPositionRotationAndScale)
{
    Pose pose{.position = {1, 2, 3},
              .rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)),
              .scale = {2, 3, -4}};
    Shape box = MakeBox(pose, {1, 0, 0}, {1, 1, 1});
    ASSERT_EQ(box.kind, ShapeKind::Box);
    // Local +x turns to world -z under a yaw of 90 in this convention's quaternion.
    EXPECT_LT(Distance(box.box.centre, pose.position + pose.rotation * glm::vec3(2, 0, 0)), 1e-5f);
    EXPECT_LT(Distance(box.box.halfExtents, {1.0f, 1.5f, 2.0f}), 1e-6f);
    Aabb bounds = BoundsOf(box);
    EXPECT_NEAR(bounds.max.x - bounds.min.x, 4.0f, 1e-5f);  // local z (size 4) now along x
    EXPECT_NEAR(bounds.max.z - bounds.min.z, 2.0f, 1e-5f);
}

TEST(ShapesTest, SphereAndCapsuleScale)
{
    Pose pose{.scale = {1, 3, 2}};
    EXPECT_FLOAT_EQ(MakeSphere(pose, {}, 0.5f).sphere.radius, 1.5f);

    struct Case
    {
        CapsuleAxis axis;
        float radius;
        glm::vec3 halfSegment;
    };
    // Height 2 and radius 0.5 along each axis: the radius takes the larger
    // scale across the axis, the height the scale along it.
    const Case cases[] = {
        {CapsuleAxis::X, 1.5f, {0, 0, 0}},     // height 2 < 2 * 1.5: a sphere
        {CapsuleAxis::Y, 1.0f, {0, 2.0f, 0}},  // height 6, radius 1
        {CapsuleAxis::Z, 1.5f, {0, 0, 0.5f}},  // height 4, radius 1.5
    };
    for (const Case& c : cases)
    {
        Shape capsule = MakeCapsule(pose, {}, 0.5f, 2.0f, c.axis);
        EXPECT_FLOAT_EQ(capsule.capsule.radius, c.radius);
        EXPECT_LT(Distance(capsule.capsule.b, c.halfSegment), 1e-5f);
        EXPECT_LT(Distance(capsule.capsule.a, -c.halfSegment), 1e-5f);
    }
}

TEST(ShapesTest, BrokenTransformsAreNotFinite)
{
    EXPECT_TRUE(IsFinite(MakeBox({}, {}, {1, 1, 1})));
    EXPECT_FALSE(IsFinite(MakeBox({.position = {NAN, 0, 0}}, {}, {1, 1, 1})));
    EXPECT_FALSE(IsFinite(MakeSphere({.scale = {INFINITY, 1, 1}}, {}, 1.0f)));
    EXPECT_FALSE(
        IsFinite(MakeCapsule({.rotation = {NAN, 0, 0, 0}}, {}, 1.0f, 3.0f, CapsuleAxis::Y)));
}

}  // namespace
}  // namespace ks
