/*
 * Checks that box, sphere and capsule colliders turn their local settings into the right world
 * shapes, and that scene JSON can set those settings. The first test hangs a turned child under a
 * scaled parent, compares the world shapes with hand-worked numbers, then casts a ray at the same
 * arrangement so the physics query has to agree. The other two tests take the scene-file route,
 * through ReadJson and through the component registry.
 */
#include "platform/physics/shape_colliders.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/component_registry.h"
#include "platform/engine/json_value.h"
#include "platform/physics.h"
#include "support/engine_fixture.h"

namespace ks
{
namespace
{

class ShapeCollidersTest : public testing::EngineFixture
{
};

// Each kind sits where its object's pose puts it, scale included.
TEST_F(ShapeCollidersTest, ShapesFollowTheObjectsPose)
{
    SceneObject& parent =
        SceneObject::Create({.name = "Rig", .localPosition = {10, 0, 0}, .localScale = {2, 2, 2}});
    SceneObject& object = SceneObject::Create(
        {.name = "Thing",
         .parent = &parent.GetTransform(),
         .localPosition = {0, 0, 1},
         .localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))});
    BoxCollider& box = object.AddComponent<BoxCollider>();
    box.SetCentre({0, 0, 1});
    box.SetSize({1, 2, 3});
    SphereCollider& sphere = object.AddComponent<SphereCollider>();
    sphere.SetRadius(0.25f);
    CapsuleCollider& capsule = object.AddComponent<CapsuleCollider>();
    capsule.SetDirection(CapsuleAxis::Z);
    capsule.SetHeight(3.0f);

    // The object stands at (10, 0, 2) scaled 2, facing +x: its +z is world +x.
    Shape b = box.WorldShape();
    // The centre offset (0, 0, 1) doubles and turns to (2, 0, 0), which moves it from x = 10 to
    // 12. Size (1, 2, 3) doubles and is then halved, so the half extents are (1, 2, 3), still
    // along the box's own axes.
    EXPECT_LT(glm::length(b.box.centre - glm::vec3(12, 0, 2)), 1e-5f);
    EXPECT_LT(glm::length(b.box.halfExtents - glm::vec3(1, 2, 3)), 1e-5f);
    EXPECT_FLOAT_EQ(sphere.WorldShape().sphere.radius, 0.5f);
    Shape c = capsule.WorldShape();
    // The test sets no radius, so this also pins the default at 0.5, doubled to 1. Height 3
    // becomes 6, which leaves 6 / 2 - 1 = 2 on either side of the centre: x = 8 to x = 12.
    EXPECT_FLOAT_EQ(c.capsule.radius, 1.0f);
    EXPECT_LT(glm::length(c.capsule.b - glm::vec3(12, 0, 2)), 1e-5f);
    EXPECT_LT(glm::length(c.capsule.a - glm::vec3(8, 0, 2)), 1e-5f);

    RaycastHit hit;
    // The box's local z lies along world x, so its near face is at 12 + 3 = 15, five units from
    // the start. The capsule reaches 13 and the sphere 10.5, so the box must win as the nearest
    // hit.
    ASSERT_TRUE(Physics::Raycast({20, 0, 2}, {-1, 0, 0}, hit));
    EXPECT_EQ(hit.collider, &box);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-5f);
    EXPECT_LT(glm::length(hit.normal - glm::vec3(1, 0, 0)), 1e-5f);
}

TEST_F(ShapeCollidersTest, SceneFieldsReadByTheirNames)
{
    SceneObject& object = SceneObject::Create("Crate");
    BoxCollider& box = object.AddComponent<BoxCollider>();
    CapsuleCollider& capsule = object.AddComponent<CapsuleCollider>();
    ReadScope scope("street.scene");
    ReadJson(Json::parse(R"({"isTrigger": true, "isStatic": true, "center": [0, 1, 0],
                             "size": [2, 3, 4]})"),
             box, scope);
    ReadJson(Json::parse(R"({"radius": 0.3, "height": 1.8, "direction": "X"})"), capsule, scope);
    EXPECT_TRUE(box.IsTrigger());
    EXPECT_TRUE(box.IsStatic());
    EXPECT_EQ(box.Centre(), glm::vec3(0, 1, 0));
    EXPECT_EQ(box.Size(), glm::vec3(2, 3, 4));
    EXPECT_FLOAT_EQ(capsule.Radius(), 0.3f);
    EXPECT_FLOAT_EQ(capsule.Height(), 1.8f);
    EXPECT_EQ(capsule.Direction(), CapsuleAxis::X);

    try
    {
        // The read has to throw; if it returns, the next line records the failure. The message
        // must name the field so that a bad scene file can be traced.
        ReadJson(Json::parse(R"({"radius": -1})"), capsule, scope);
        ADD_FAILURE() << "a negative radius was read";
    }
    catch (const DataError& error)
    {
        EXPECT_NE(std::string(error.what()).find("radius"), std::string::npos) << error.what();
    }
}

// Scene files name the colliders by their class names and read the same
// fields through the registry.
TEST_F(ShapeCollidersTest, CollidersAreRegisteredForSceneFiles)
{
    for (const char* name :
         {"BoxCollider", "SphereCollider", "CapsuleCollider", "CharacterController"})
    {
        const ComponentRegistry::Entry* entry = ComponentRegistry::Find(name);
        // ASSERT leaves the whole test, so a missing entry is not dereferenced below.
        ASSERT_NE(entry, nullptr) << name;
        std::unique_ptr<Component> made = entry->make();
        EXPECT_NE(dynamic_cast<Collider*>(made.get()), nullptr) << name;
        const TypeDescription* description = entry->description();
        std::vector<std::string> fields;
        for (const FieldInfo& field : description->FieldList())
        {
            fields.push_back(field.name);
        }
        EXPECT_EQ(fields.front(), "isTrigger") << name;
        EXPECT_NE(std::find(fields.begin(), fields.end(), "center"), fields.end()) << name;
    }
}

}  // namespace
}  // namespace ks
