/*
 * Moves a character capsule among static boxes in a running scene and checks where it ends, what
 * it reports and who notices it. Move applies the displacement and returns collision flags at
 * once, while trigger callbacks arrive with the next frame. The tests therefore separate what
 * holds right after a move from what holds after a frame has run.
 */
#include "platform/physics/character_controller.h"

#include <gtest/gtest.h>

#include "platform/physics.h"
#include "support/engine_fixture.h"

namespace ks
{
namespace
{

// Counts trigger entries on the object it is added to.
class Counter : public Component
{
public:
    int enters = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
};

class CharacterControllerTest : public testing::EngineFixture
{
protected:
    BoxCollider& Block(glm::vec3 centre, glm::vec3 size, bool trigger = false)
    {
        BoxCollider& box = SceneObject::Create({.name = "Block", .localPosition = centre})
                               .AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        box.SetStatic(true);
        return box;
    }

    // Feet at the origin: the default centre (0, 1, 0) and height 2.
    CharacterController& Thief(glm::vec3 feet = {0, 0, 0})
    {
        return SceneObject::Create({.name = "Thief", .localPosition = feet})
            .AddComponent<CharacterController>();
    }
};

TEST_F(CharacterControllerTest, WalksOnTheGroundAndSlidesAlongAWall)
{
    Block({0, -0.5f, 0}, {40, 1, 40});
    Block({0, 1, 3}, {40, 2, 0.4f});
    CharacterController& thief = Thief();
    for (int frame = 0; frame < 60; ++frame)
    {
        // The small downward part presses the body onto the ground at y = 0, which keeps it
        // grounded. Sixty moves add up to x = 3, while z would reach 6 but ends at the wall's near
        // face less the radius: 3 - 0.2 - 0.5 = 2.3.
        thief.Move(glm::vec3(0.05f, -0.02f, 0.1f));
        Frames(1);
    }
    glm::vec3 at = thief.GetTransform().Position();
    EXPECT_NEAR(at.x, 3.0f, 1e-3f);
    EXPECT_NEAR(at.y, 0.0f, 1e-3f);
    EXPECT_NEAR(at.z, 3.0f - 0.2f - 0.5f, 1e-3f);
    EXPECT_TRUE(thief.IsGrounded());
    // The last move also touches the ground, so the side bit is masked out instead of comparing
    // the whole value.
    EXPECT_TRUE((thief.LastFlags() & COLLIDED_SIDES) != 0);
}

// Turning the body must not tip the capsule; its own collider never blocks it.
TEST_F(CharacterControllerTest, StaysUprightAndIgnoresItself)
{
    CharacterController& thief = Thief();
    // A yaw keeps the capsule where it was; any tilt moves its centre with the
    // object's frame but leaves it standing.
    thief.GetTransform().SetRotation(glm::angleAxis(glm::radians(70.0f), glm::vec3(0, 1, 0)));
    Shape shape = thief.WorldShape();
    EXPECT_LT(glm::length(shape.capsule.a - glm::vec3(0, 0.5f, 0)), 1e-5f);
    EXPECT_LT(glm::length(shape.capsule.b - glm::vec3(0, 1.5f, 0)), 1e-5f);
    thief.GetTransform().SetRotation(
        glm::angleAxis(glm::radians(40.0f), glm::normalize(glm::vec3(1, 0, 1))));
    shape = thief.WorldShape();
    // The tilt shifts the capsule's centre, so only the axis from a to b is compared: still one
    // unit straight up.
    EXPECT_LT(glm::length(shape.capsule.b - shape.capsule.a - glm::vec3(0, 1, 0)), 1e-5f);
    EXPECT_EQ(thief.Move({1, 0, 0}), COLLIDED_NONE);
    EXPECT_NEAR(thief.GetTransform().Position().x, 1.0f, 1e-6f);
}

TEST_F(CharacterControllerTest, QueriesSeeTheBodyWhereItMovedAndTriggersMeetIt)
{
    Counter& zone = Block({0, 1, 5}, {2, 2, 2}, true).GetObject().AddComponent<Counter>();
    CharacterController& thief = Thief();
    thief.Move({0, 0, 5});
    RaycastHit hit;
    // No frame has run since the move, yet the ray must find the body at its new place. It meets
    // the capsule's side at x = -0.5, 4.5 units from its start. The trigger's face at x = -1 is
    // nearer, at 4 units, and must be passed over.
    ASSERT_TRUE(Physics::Raycast({-5, 1, 5}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider, &thief);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_EQ(zone.enters, 0);
    Frames(1);
    EXPECT_EQ(zone.enters, 1);
}

TEST_F(CharacterControllerTest, BrokenMovesAndDisabledBodies)
{
    Block({0, 1, 2}, {4, 2, 1});
    CharacterController& thief = Thief();
    // One component that is not a number cancels the whole move, including the valid z.
    EXPECT_EQ(thief.Move({NAN, 0, 1}), COLLIDED_NONE);
    EXPECT_EQ(thief.GetTransform().Position(), glm::vec3(0));
    thief.SetEnabled(false);
    // Enabled, the body would stop at z = 1, the block's near face at 1.5 less the radius.
    thief.Move({0, 0, 4});
    EXPECT_NEAR(thief.GetTransform().Position().z, 4.0f, 1e-6f) << "no collision when disabled";
}

}  // namespace
}  // namespace ks
