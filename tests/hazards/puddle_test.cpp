/*
 * Checks what a puddle does when it is hit: it switches off its trigger and spawns its splash
 * effect at the bicycle. PlayerTrapped is called directly, without a collision, and both results
 * are expected before another frame runs. One test uses a small template with a pose of its own,
 * the other the game's puddle.
 */
#include "hazards/puddle.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/math/rotation.h"
#include "platform/physics/shape_colliders.h"
#include "trap_fixture.h"

namespace
{

using traps_testing::TrapFixture;

class PuddleTest : public TrapFixture
{
};

TEST_F(PuddleTest, AHitSplashesAtTheBicycleOffsetByTheTemplatesOwnPose)
{
    assets.Write("templates/Drops.template",
                 R"({"name": "Drops", "position": [0, 0.5, 1], "rotation": [0, 90, 0]})");
    MakeBicycle({2, 0, 40});
    ks::SceneObject& object =
        ks::SceneObject::Create({.name = "Puddle", .localPosition = {0, 0, 45}});
    auto& trigger = object.AddComponent<ks::BoxCollider>();
    trigger.SetTrigger(true);
    auto& puddle = object.AddComponent<Puddle>();
    std::string error;
    puddle.SetVfxTemplate(ks::Template::Load("templates/Drops.template", error));

    puddle.PlayerTrapped();
    EXPECT_FALSE(trigger.Enabled());
    ks::SceneObject* splash = ks::FindObject("Drops");
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->GetTransform().Parent(), nullptr) << "in world space, not under the bicycle";
    // The template's position is added to the bicycle's: (2, 0, 40) + (0, 0.5, 1) = (2, 0.5, 41).
    // The puddle stands at z 45, so a splash placed from it would be clearly off.
    const glm::vec3 at = splash->GetTransform().Position();
    EXPECT_NEAR(at.x, 2.0f, 1e-5f);
    EXPECT_NEAR(at.y, 0.5f, 1e-5f);
    EXPECT_NEAR(at.z, 41.0f, 1e-5f);
    EXPECT_NEAR(ks::ToEuler(splash->GetTransform().Rotation()).y, 90.0f, 1e-3f);
}

TEST_F(PuddleTest, TheShippedSplashPlaysWhereTheRiderIs)
{
    ks::Transform& bike = MakeBicycle({-1, 0, 12});
    ks::SceneObject& root = Make("templates/traps/Puddle.template");
    root.GetTransform().SetPosition({-1, 0, 13});
    root.GetComponent<Puddle>()->PlayerTrapped();
    ks::SceneObject* splash = ks::FindObject("Splash");
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->GetTransform().Position(), bike.Position());
    // Two seconds, long enough for the effect to play out and remove itself.
    Frames(120);
    EXPECT_EQ(ks::FindObject("Splash"), nullptr) << "the effect removes itself when done";
    EXPECT_TRUE(log.Texts(ks::LogChannel::Error).empty());
}

}  // namespace
