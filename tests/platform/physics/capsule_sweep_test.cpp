#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/physics/overlap_tests.h"
#include "platform/physics/physics_world.h"

namespace ks
{
namespace
{

// A standing capsule of radius 0.5 and height 2, its feet at y = 0.
CapsuleShape Body(glm::vec3 feet)
{
    return {.a = feet + glm::vec3(0, 0.5f, 0), .b = feet + glm::vec3(0, 1.5f, 0), .radius = 0.5f};
}

CapsuleShape Moved(const CapsuleShape& c, glm::vec3 by)
{
    return {c.a + by, c.b + by, c.radius};
}

// The smallest gap between the capsule and any solid of the world (negative
// when it overlaps one).
float Clearance(std::span<const Shape> solids, const CapsuleShape& c)
{
    float best = 1e9f;
    for (const Shape& shape : solids)
    {
        if (shape.kind == ShapeKind::Box)
        {
            glm::vec3 onAxis;
            glm::vec3 onBox;
            best =
                std::min(best, SegmentBoxDistance(c.a, c.b, shape.box, onAxis, onBox) - c.radius);
        }
    }
    return best;
}

struct SweepFixture : ::testing::Test
{
    PhysicsWorld world;
    std::vector<Shape> solids;

    void Wall(glm::vec3 centre, glm::vec3 size, float yaw = 0.0f)
    {
        Pose pose{.position = centre,
                  .rotation = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0))};
        solids.push_back(MakeBox(pose, {}, size));
        world.Add({.shape = solids.back(), .isStatic = true});
    }
};

TEST_F(SweepFixture, MovesFreelyInTheOpen)
{
    CapsuleMove move = world.MoveCapsule(Body({0, 0, 0}), {3, 0, 4}, {});
    EXPECT_EQ(move.displacement, glm::vec3(3, 0, 4));
    EXPECT_EQ(move.flags, COLLIDED_NONE);
}

// A wall across +z at z = 2 (its near face at 1.9): pushed into it at an
// angle, the body keeps the part of the move along the wall.
TEST_F(SweepFixture, SlidesAlongAWall)
{
    Wall({0, 1, 2}, {20, 2, 0.2f});
    CapsuleShape body = Body({0, 0, 0});
    for (int frame = 0; frame < 30; ++frame)
    {
        CapsuleMove move = world.MoveCapsule(body, {0.1f, 0, 0.1f}, {});
        body = Moved(body, move.displacement);
        ASSERT_GE(Clearance(solids, body), -1e-4f) << "frame " << frame;
    }
    EXPECT_NEAR(body.a.x, 3.0f, 1e-3f);
    EXPECT_NEAR(body.a.z, 1.9f - 0.5f, 1e-3f);
    CapsuleMove blocked = world.MoveCapsule(body, {0, 0, 0.1f}, {});
    EXPECT_EQ(blocked.flags, COLLIDED_SIDES);
    EXPECT_NEAR(glm::length(blocked.displacement), 0.0f, 1e-4f);
}

// Two walls meeting at a right angle: pushing into the corner ends there,
// against both faces, without passing either.
TEST_F(SweepFixture, StopsInACorner)
{
    Wall({0, 1, 2}, {20, 2, 0.2f});
    Wall({2, 1, 0}, {0.2f, 2, 20});
    CapsuleShape body = Body({0, 0, 0});
    for (int frame = 0; frame < 40; ++frame)
    {
        body = Moved(body, world.MoveCapsule(body, {0.15f, 0, 0.1f}, {}).displacement);
        ASSERT_GE(Clearance(solids, body), -1e-4f);
    }
    EXPECT_NEAR(body.a.x, 1.4f, 1e-3f);
    EXPECT_NEAR(body.a.z, 1.4f, 1e-3f);
}

// A flat wall made of separate boxes side by side: sliding along it the body
// never catches on the seams.
TEST_F(SweepFixture, NeverCatchesOnSeamsWhileSliding)
{
    for (int i = 0; i < 10; ++i)
    {
        Wall({static_cast<float>(i), 1, 2}, {1, 2, 0.2f});
    }
    CapsuleShape body = Body({-0.4f, 0, 1.4f});
    for (int frame = 0; frame < 90; ++frame)
    {
        CapsuleMove move = world.MoveCapsule(body, {0.1f, 0, 0.02f}, {});
        EXPECT_NEAR(move.displacement.x, 0.1f, 1e-5f) << "frame " << frame;
        body = Moved(body, move.displacement);
    }
    EXPECT_NEAR(body.a.z, 1.4f, 1e-4f);
}

// Thin walls at any angle, hit by a whole radius in one frame (and far more):
// the body ends on the near side every time.
TEST_F(SweepFixture, NeverPassesThroughAThinBox)
{
    for (float yaw : {0.0f, 17.0f, 45.0f, 80.0f})
    {
        PhysicsWorld single;
        Pose pose{.position = {0, 1, 0.5f},
                  .rotation = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0))};
        Shape wall = MakeBox(pose, {}, {100, 2, 0.01f});
        single.Add({.shape = wall, .isStatic = true});
        for (float reach : {0.5f, 1.0f, 5.0f, 12.0f})
        {
            CapsuleShape body = Body({0, 0, -0.2f});
            CapsuleMove move = single.MoveCapsule(body, {0, 0, reach}, {});
            CapsuleShape after = Moved(body, move.displacement);
            glm::vec3 local = glm::inverse(pose.rotation) * (after.a - pose.position);
            EXPECT_LT(local.z, 0.0f) << "yaw " << yaw << " reach " << reach;
            glm::vec3 onAxis;
            glm::vec3 onBox;
            EXPECT_GE(SegmentBoxDistance(after.a, after.b, wall.box, onAxis, onBox), 0.5f - 1e-4f);
        }
    }
}

TEST_F(SweepFixture, IgnoresTriggersDisabledCollidersAndItself)
{
    Shape block = MakeBox({}, {0, 1, 2}, {4, 2, 1});
    world.Add({.shape = block, .isTrigger = true});
    world.Add({.shape = block, .enabled = false});
    // The body's own collider is the only solid in the way.
    ColliderId self = world.Add({.shape = block});
    CapsuleShape body = Body({0, 0, 0});
    EXPECT_EQ(world.MoveCapsule(body, {0, 0, 4}, self).displacement, glm::vec3(0, 0, 4));
    CapsuleMove blocked = world.MoveCapsule(body, {0, 0, 4}, {});
    EXPECT_NEAR(blocked.displacement.z, 1.0f, 1e-4f) << "not ignored without self";
}

TEST_F(SweepFixture, StandsOnTheGroundAndIsPushedOutOfItsRoof)
{
    Wall({0, -0.5f, 0}, {20, 1, 20});
    Wall({0, 2.6f, 5}, {4, 1, 4});
    CapsuleMove walk = world.MoveCapsule(Body({0, 0, 0}), {0, -0.1f, 1.0f}, {});
    EXPECT_NEAR(walk.displacement.y, 0.0f, 1e-5f);
    EXPECT_NEAR(walk.displacement.z, 1.0f, 1e-5f);
    EXPECT_EQ(walk.flags, COLLIDED_BELOW);
    CapsuleMove under = world.MoveCapsule(Body({0, 0, 5}), {0, 0.5f, 0}, {});
    EXPECT_NEAR(under.displacement.y, 0.1f, 1e-4f);
    EXPECT_EQ(under.flags, COLLIDED_ABOVE);
}

TEST_F(SweepFixture, BrokenDisplacementDoesNotMove)
{
    EXPECT_EQ(world.MoveCapsule(Body({0, 0, 0}), {NAN, 0, 0}, {}).displacement, glm::vec3(0));
    EXPECT_EQ(world.MoveCapsule(Body({0, 0, 0}), {INFINITY, 0, 0}, {}).displacement, glm::vec3(0));
}

}  // namespace
}  // namespace ks
