/*
 * Runs real frames and reads the pose the brain gives its own transform. In a frame the brain
 * picks the live camera, works out that camera's pose from its transform, follow target or target
 * group, and blends from the earlier view when the live camera has changed. Camera settings are
 * plain fields that take effect in the next frame, so the tests set them after AddComponent and
 * before Frames. A frame lasts 1/60 s, so thirty of them are half of a one second blend.
 */
#include "platform/cameras/camera_brain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/cameras/camera_shaker.h"
#include "platform/engine.h"
#include "support/engine_fixture.h"

namespace ks
{
namespace
{

class CameraBrainTest : public ks::testing::EngineFixture
{
protected:
    // Makes a camera with a blend of 1 s, which is 60 frames. With active false the camera counts
    // as activated only when a test switches it on, which lets the test decide the order of
    // activation.
    VirtualCamera& Camera(const char* name, int priority, glm::vec3 position, bool active = true)
    {
        SceneObject& object =
            SceneObject::Create({.name = name, .active = active, .localPosition = position});
        VirtualCamera& camera = object.AddComponent<VirtualCamera>();
        camera.priority = priority;
        camera.blendTime = 1.0f;
        return camera;
    }

    glm::vec3 Shown() const { return brain.GetTransform().Position(); }

    // Creating a scene object needs a current engine. The fixture base is constructed before this
    // member, so its engine already exists here.
    CameraBrain& brain = SceneObject::Create("Main Camera").AddComponent<CameraBrain>();
};

TEST_F(CameraBrainTest, LiveCameraIsHighestPriorityThenLatestActivation)
{
    VirtualCamera& low = Camera("Low", 10, {1, 0, 0});
    VirtualCamera& high = Camera("High", 20, {2, 0, 0});
    VirtualCamera& tie = Camera("Tie", 10, {3, 0, 0}, false);
    Frames(1);
    EXPECT_EQ(brain.LiveCamera(), &high);
    // The first live camera is cut to, not blended.
    EXPECT_EQ(Shown(), glm::vec3(2, 0, 0));

    tie.GetObject().SetActive(true);  // same priority as Low, activated later
    high.GetObject().SetActive(false);
    Frames(1);
    EXPECT_EQ(brain.LiveCamera(), &tie);

    // Off and on again with no frame in between still counts as a new activation, so Low now beats
    // Tie at the same priority.
    low.GetObject().SetActive(false);
    low.GetObject().SetActive(true);  // now Low is the latest
    Frames(1);
    EXPECT_EQ(brain.LiveCamera(), &low);

    low.GetObject().SetActive(false);
    tie.GetObject().SetActive(false);
    Frames(1);
    EXPECT_EQ(brain.LiveCamera(), nullptr);
}

TEST_F(CameraBrainTest, ASwitchBlendsAndIsHalfwayAtTheMidpoint)
{
    VirtualCamera& start = Camera("Start", 10, {0, 0, 0});
    VirtualCamera& chase = Camera("Chase", 20, {10, 4, 0}, false);
    Frames(1);
    chase.GetObject().SetActive(true);
    Frames(1);  // the switch: still where it was
    EXPECT_TRUE(brain.IsBlending());
    EXPECT_EQ(Shown(), glm::vec3(0, 0, 0));
    // 30 frames of 1/60 s are half of the 1 s blend, and the easing passes through one half there:
    // x is 5 of 10 and y is 2 of 4.
    Frames(30);
    EXPECT_NEAR(Shown().x, 5.0f, 1e-4f);
    EXPECT_NEAR(Shown().y, 2.0f, 1e-4f);
    Frames(30);
    EXPECT_FALSE(brain.IsBlending());
    EXPECT_EQ(Shown(), glm::vec3(10, 4, 0));

    // Deactivating the live camera falls back to the other, blending again.
    chase.GetObject().SetActive(false);
    // One frame notices the switch and shows the old view; the other 30 bring the blend back to
    // its midpoint.
    Frames(31);
    EXPECT_EQ(brain.LiveCamera(), &start);
    EXPECT_NEAR(Shown().x, 5.0f, 1e-4f);
}

TEST_F(CameraBrainTest, FollowsWithAnOffsetAndLooksAtItsTarget)
{
    SceneObject& thief = SceneObject::Create({.name = "Thief", .localPosition = {4, 0, 6}});
    VirtualCamera& camera = Camera("Follow", 10, {0, 0, 0});
    camera.follow = thief.GetTransform();
    camera.followOffset = {0, 8, -6};
    camera.lookAt = thief.GetTransform();
    Frames(1);
    // Target plus offset: (4, 0, 6) + (0, 8, -6) = (4, 8, 0). From there the thief lies along (0,
    // -8, 6), the direction checked next.
    EXPECT_EQ(Shown(), glm::vec3(4, 8, 0));
    EXPECT_NEAR(glm::length(brain.GetTransform().Forward() - glm::normalize(glm::vec3(0, -8, 6))),
                0.0f, 1e-5f);
    thief.GetTransform().SetPosition({5, 0, 10});
    Frames(1);
    EXPECT_EQ(Shown(), glm::vec3(5, 8, 4));
}

TEST_F(CameraBrainTest, FramesATargetGroupFromBehindItsWeightedCentre)
{
    SceneObject& thief = SceneObject::Create({.name = "Thief", .localPosition = {0, 0, 0}});
    SceneObject& cop = SceneObject::Create({.name = "Cop", .localPosition = {10, 0, 0}});
    auto& group = SceneObject::Create("Group").AddComponent<CameraTargetGroup>();
    group.targets = {{thief.GetTransform(), 0.7f, 0.0f}, {cop.GetTransform(), 0.3f, 0.0f}};
    VirtualCamera& camera = Camera("Arrest", 10, {0, 0, 0});
    camera.targetGroup = group;
    camera.framingMargin = 0.0f;
    // A square view has equal angles both ways, so the expected distance follows from the vertical
    // angle alone.
    brain.aspect = 1.0f;
    Frames(1);
    // Seven units of reach at a 60 degree view: 14 units behind the centre at x 3.
    EXPECT_NEAR(Shown().x, 3.0f, 1e-4f);
    EXPECT_NEAR(Shown().z, -14.0f, 1e-3f);

    Destroy(cop);
    // Destruction happens at the end of the first frame, so the second frame is the first one
    // framed without the cop. The thief alone gives a centre at x 0 and no reach, and the distance
    // falls back to the camera's minimum.
    Frames(2);
    EXPECT_NEAR(Shown().x, 0.0f, 1e-4f);
    EXPECT_NEAR(Shown().z, -camera.minimumDistance, 1e-4f);
}

TEST_F(CameraBrainTest, PlaceAtMovesTheCameraAtOnce)
{
    VirtualCamera& camera = Camera("Start", 10, {0, 0, 0});
    Frames(1);
    camera.PlaceAt({7, 1, 2}, glm::quat(1, 0, 0, 0));
    Frames(1);
    EXPECT_EQ(Shown(), glm::vec3(7, 1, 2));
}

TEST_F(CameraBrainTest, AShakeMovesTheViewThenLeavesItExactlyAtRest)
{
    VirtualCamera& camera = Camera("Runner", 10, {1.25f, 3.5f, -7.75f});
    camera.GetTransform().SetEulerAngles({20, 10, 0});
    CameraShaker& shaker = camera.GetObject().AddComponent<CameraShaker>();
    Frames(1);
    const glm::vec3 rest = Shown();
    const glm::quat restRotation = brain.GetTransform().Rotation();

    shaker.Shake(0.5f, 0.5f, 13.0f);
    float largest = 0.0f;
    // The shake lasts 0.5 s, or 30 frames. The loop stops after 29, while it is still running, and
    // the next frame ends it.
    for (int i = 0; i < 29; ++i)
    {
        Frames(1);
        largest = std::max(largest, glm::length(Shown() - rest));
    }
    EXPECT_GT(largest, 0.01f);
    EXPECT_TRUE(shaker.IsShaking());
    Frames(1);
    EXPECT_FALSE(shaker.IsShaking());
    // Exact equality shows that no offset is left behind: a shake is laid over the rest pose and
    // does not add up in any transform, the camera's own included.
    EXPECT_EQ(Shown(), rest);
    EXPECT_EQ(brain.GetTransform().Rotation(), restRotation);
    EXPECT_EQ(camera.GetTransform().Position(), glm::vec3(1.25f, 3.5f, -7.75f));
}

}  // namespace
}  // namespace ks
