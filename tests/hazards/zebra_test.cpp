#include "hazards/zebra.h"

#include <gtest/gtest.h>

#include "platform/animation/animator.h"
#include "platform/engine/transform.h"
#include "platform/tween/tween_path.h"
#include "trap_fixture.h"

namespace
{

using traps_testing::TrapFixture;

class ZebraTest : public TrapFixture
{
};

// The crossing at z 30 with the girl at its left end: her path is 6 units
// to the right in the crossing's space at 3 units per second, after 0.5 s.
TEST_F(ZebraTest, TheGirlWalksHerPathAtItsSpeedAfterItsDelay)
{
    ks::SceneObject& crossing =
        ks::SceneObject::Create({.name = "Zebra", .localPosition = {0, 0, 30}});
    ks::SceneObject& girl = Make("templates/traps/parts/Pedestrian.template");
    girl.GetTransform().SetParent(&crossing.GetTransform(), false);
    girl.GetTransform().SetLocalPosition({-3, 0, 0});
    girl.SetActive(false);  // the path reads its fields when it awakes
    auto& path = girl.AddComponent<ks::TweenPath>();
    path.waypoints = {{3, 0, 0}};
    path.space = ks::PathSpace::Local;
    path.duration = 3.0f;
    path.delay = 0.5f;
    path.autoPlay = false;
    girl.SetActive(true);
    auto& zebra = crossing.AddComponent<Zebra>();
    auto* animator = girl.GetComponent<ks::Animator>();
    zebra.SetGirl(animator, &path);
    Frames(30);
    EXPECT_FALSE(animator->GetBool("Walk"));
    EXPECT_FLOAT_EQ(girl.GetTransform().LocalPosition().x, -3.0f) << "inert until activated";

    zebra.Activate();
    EXPECT_TRUE(zebra.IsActivated());
    EXPECT_TRUE(animator->GetBool("Walk"));
    Frames(30);
    EXPECT_FLOAT_EQ(girl.GetTransform().LocalPosition().x, -3.0f) << "still in the path's delay";
    Frames(119);  // 2.48 s: 0.5 s of delay and 1.98 of the 2 s walk
    EXPECT_GT(3.0f - girl.GetTransform().LocalPosition().x, 1e-5f);
    Frames(2);
    const glm::vec3 end = girl.GetTransform().Position();
    EXPECT_NEAR(end.x, 3.0f, 1e-4f);
    EXPECT_NEAR(end.z, 30.0f, 1e-4f) << "local waypoints, in the crossing's space";
}

}  // namespace
