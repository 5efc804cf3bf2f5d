/*
 * Exercises the static Physics interface through colliders attached to real scene objects, where
 * the collision world's own tests use bare shapes. A test adds objects through the fixture,
 * queries, changes something, and runs Frames(1) when the change is only expected after a step.
 * That gap between an edit and the step that picks it up is itself tested, for layers, positions
 * and debug lines. Debug lines and the resource root are static state shared between tests, so
 * they are put back after each one.
 */
#include "platform/physics/physics_queries.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/resources.h"
#include "platform/physics.h"
#include "support/engine_fixture.h"

namespace ks
{
namespace
{

using ::testing::ElementsAre;

class PhysicsQueriesTest : public testing::EngineFixture
{
protected:
    // Creates an object with one collider of type T and returns the collider; the object is
    // reached through GetObject(). The position is local, so with a parent it is an offset from
    // that parent.
    template <class T = BoxCollider>
    T& Add(const char* name, glm::vec3 at, int layer = 0, SceneObject* parent = nullptr,
           bool trigger = false)
    {
        SceneObject& object =
            SceneObject::Create({.name = name,
                                 .parent = parent != nullptr ? &parent->GetTransform() : nullptr,
                                 .layer = layer,
                                 .localPosition = at});
        T& collider = object.AddComponent<T>();
        collider.SetTrigger(trigger);
        return collider;
    }

    // Runs after failed tests too, so a changed root or enabled debug lines cannot leak into the
    // next test. The base teardown comes last.
    void TearDown() override
    {
        Physics::SetDebugLines(false);
        Resources::SetRoot({});
        EngineFixture::TearDown();
    }
};

TEST_F(PhysicsQueriesTest, QueriesNameTheCollidersAndFilterByTheirObjectsLayers)
{
    // The boxes are one unit wide, so the near face of this one is at 3 - 0.5 = 2.5. The trigger
    // zone at z = 1 lies before it and must be skipped by default.
    BoxCollider& near = Add("Near", {0, 0, 3}, 2);
    BoxCollider& far = Add("Far", {0, 0, 6}, 3);
    SphereCollider& zone = Add<SphereCollider>("Zone", {0, 0, 1}, 0, nullptr, true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &near);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 10.0f, {.mask = LayerBit(3)}));
    EXPECT_EQ(hit.collider, &far);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 10.0f, {.hitTriggers = true}));
    EXPECT_EQ(hit.collider, &zone);
    // The range stops 0.1 short of the face at 2.5.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 2.4f));

    // A layer change shows from the next collision step.
    near.GetObject().SetLayer(3);
    Frames(1);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 10.0f, {.mask = LayerBit(3)}));
    EXPECT_EQ(hit.collider, &near);

    std::vector<Collider*> found;
    // The sphere spans z 2.5 to 6.5, which takes in both boxes.
    Physics::OverlapSphere({0, 0, 4.5f}, 2.0f, found);
    EXPECT_THAT(found, ElementsAre(&near, &far));
    // Both boxes are on layer 3 by now, so layer 2 matches nothing and the earlier results must be
    // cleared from the vector.
    Physics::OverlapSphere({0, 0, 4.5f}, 2.0f, found, {.mask = LayerBit(2)});
    EXPECT_TRUE(found.empty());

    std::vector<glm::vec3> directions{{0, 0, 1}, {0, 1, 0}};
    std::vector<std::optional<RaycastHit>> fan(2);
    Physics::RaycastFan({0, 0, 0}, directions, 10.0f, fan);
    ASSERT_TRUE(fan[0].has_value());
    EXPECT_EQ(fan[0]->collider, &near);
    EXPECT_FALSE(fan[1].has_value());
}

TEST_F(PhysicsQueriesTest, MovingCollidersAreFollowedEachFrameStaticOnesWhenChanged)
{
    BoxCollider& mover = Add("Mover", {0, 0, 3});
    BoxCollider& wall = Add("Wall", {5, 0, 0});
    wall.SetStatic(true);
    mover.GetTransform().SetPosition({0, 0, 8});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-5f) << "seen where the last step put it";
    Frames(1);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-5f);

    // Moving a static collider's transform has no effect even after a frame: the hit stays at 5 -
    // 0.5 = 4.5. Setting the size, though it is the same size, makes the collider take its place
    // anew at once, at 9 - 0.5 = 8.5.
    wall.GetTransform().SetPosition({9, 0, 0});
    Frames(1);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f) << "scenery is taken once";
    wall.SetSize({1, 1, 1});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 8.5f, 1e-5f);
}

// The traps' clean-up: triggers of the object and of its active children go
// off; solid colliders and the triggers of inactive children stay.
TEST_F(PhysicsQueriesTest, DisableTriggersOfAHierarchy)
{
    SceneObject& trap = SceneObject::Create("Trap");
    BoxCollider& solid = trap.AddComponent<BoxCollider>();
    BoxCollider& own = trap.AddComponent<BoxCollider>();
    own.SetTrigger(true);
    BoxCollider& child = Add("Child", {}, 0, &trap, true);
    BoxCollider& grandchild = Add("Grandchild", {}, 0, &child.GetObject(), true);
    BoxCollider& hidden = Add("Hidden", {}, 0, &trap, true);
    hidden.GetObject().SetActive(false);

    Physics::DisableTriggers(trap);
    EXPECT_TRUE(solid.Enabled());
    EXPECT_FALSE(own.Enabled());
    EXPECT_FALSE(child.Enabled());
    EXPECT_FALSE(grandchild.Enabled());
    EXPECT_TRUE(hidden.Enabled());
}

TEST_F(PhysicsQueriesTest, LayersComeFromTheGameTable)
{
    Resources::SetRoot(KICKSTAND_ASSETS_DIR);
    EXPECT_EQ(Physics::NameToLayer("Ground"), 1);
    EXPECT_EQ(Physics::GetMask({"Thief", "Police"}), LayerBit(2) | LayerBit(5));

    Resources::SetRoot("/nonexistent/assets");
    // Without a table, Default still resolves to 0 and other names give -1. Two lookups log the
    // error just once.
    EXPECT_EQ(Physics::NameToLayer("Default"), 0);
    EXPECT_EQ(Physics::NameToLayer("Ground"), -1);
    EXPECT_THAT(log.Texts(LogChannel::Error),
                ElementsAre("assets/resources/physics_layers.json: no such file"));
}

TEST_F(PhysicsQueriesTest, DebugLinesOnlyInDevelopmentRunsAndForOneFrame)
{
    Physics::DrawLine({0, 0, 0}, {0, 0, 1});
    // A line drawn while debug lines are off is dropped, not kept for later.
    EXPECT_TRUE(Physics::DebugLines().empty());
    Physics::SetDebugLines(true);
    Physics::DrawLine({0, 0, 0}, {0, 0, 1}, Colors::BLACK);
    ASSERT_EQ(Physics::DebugLines().size(), 1u);
    EXPECT_EQ(Physics::DebugLines()[0].to, glm::vec3(0, 0, 1));
    Frames(1);
    EXPECT_TRUE(Physics::DebugLines().empty());
}

}  // namespace
}  // namespace ks
