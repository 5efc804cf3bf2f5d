/*
 * Checks that a rig stands on its target, copies the target's rotation only when syncRotation is
 * set, and glides along x on its own after SetSyncPositionX. The rig starts 10 units along x and
 * the target elsewhere, so standing still and following give different positions.
 */
#include "actors/player_follower.h"

#include <gtest/gtest.h>

#include "platform/math/rotation.h"
#include "support/engine_fixture.h"

namespace
{

class PlayerFollowerTest : public ks::testing::EngineFixture
{
protected:
    ks::Transform& target =
        ks::SceneObject::Create({.name = "Thief", .localPosition = {3, 1, 4}}).GetTransform();
    PlayerFollower& rig = ks::SceneObject::Create({.name = "Rig", .localPosition = {10, 0, 0}})
                              .AddComponent<PlayerFollower>();
};

TEST_F(PlayerFollowerTest, StandsOnTheTargetAndCopiesItsRotationWhenAsked)
{
    Frames(1);
    EXPECT_EQ(rig.GetTransform().Position(), glm::vec3(10, 0, 0)) << "no target: stands still";

    target.SetEulerAngles({0, 40, 0});
    rig.CurrentPlayer = target;
    Frames(1);
    EXPECT_EQ(rig.GetTransform().Position(), glm::vec3(3, 1, 4));
    EXPECT_EQ(rig.GetTransform().Rotation(), glm::quat(1, 0, 0, 0));

    rig.syncRotation = true;
    Frames(1);
    EXPECT_NEAR(ks::Angle(rig.GetTransform().Rotation(), target.Rotation()), 0.0f, 1e-3f);
}

TEST_F(PlayerFollowerTest, SyncedXGlidesAtTwentyUnitsPerSecond)
{
    rig.CurrentPlayer = target;
    // The goal is a world x, not an offset from the target, which stands at x 3 here.
    rig.SetSyncPositionX(0.0f);
    struct Step
    {
        int frames;
        float x;
    };
    // From x 10: a third of a unit per frame, there after half a second.
    const Step steps[] = {{15, 5.0f}, {15, 0.0f}, {30, 0.0f}};
    for (const Step& s : steps)
    {
        // The target's x runs on from 3 to 6 while z moves too, so a rig that still copied x would
        // miss the glide's values. The last 30 frames show that it rests at 0 without
        // overshooting.
        target.SetPosition(target.Position() + glm::vec3(1, 0, 1));
        Frames(s.frames);
        EXPECT_NEAR(rig.GetTransform().Position().x, s.x, 1e-3f);
        EXPECT_EQ(rig.GetTransform().Position().z, target.Position().z) << "z follows exactly";
        EXPECT_EQ(rig.GetTransform().Position().y, 1.0f);
    }
}

}  // namespace
