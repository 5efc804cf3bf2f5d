#include "platform/animation/animation_clip.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation/animation_files.h"
#include "platform/math/rotation.h"

namespace ks
{
namespace
{

// A small clip as it is authored: the arm swings, the body bobs, the head
// turns by quaternion keys, the hat pops at the end.
constexpr const char* SWING = R"({
  "name": "Swing", "looping": true,
  "tracks": [
    {"path": "Body", "channel": "position", "interpolation": "Linear",
     "keys": [[0, [0, 1, 0]], [1, [0, 2, 0]], [2, [0, 1, 0]]]},
    {"path": "Body/Arm", "channel": "eulerAngles",
     "keys": [[0, [40, 0, 0]], [1, [-40, 0, 0]], [2, [40, 0, 0]]]},
    {"path": "Body/Head", "channel": "rotation",
     "keys": [[0, [0, 0, 0]], [2, [0, 90, 0]]]},
    {"path": "Body/Hat", "channel": "scale", "interpolation": "Step",
     "keys": [[0, [1, 1, 1]], [1.5, [2, 2, 2]]]}
  ]
})";

class ClipSampling : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ReadScope scope("swing.clip");
        clip = ReadAnimationClip(Json::parse(SWING), scope);
        binding = layout.Bind(*clip);
    }

    JointPose At(float time) const
    {
        JointPose pose(layout.Size());
        clip->Sample(time, binding, pose);
        return pose;
    }

    const JointTransform& Joint(const JointPose& pose, const char* path) const
    {
        return pose[*layout.Find(path)];
    }

    std::shared_ptr<const AnimationClip> clip;
    PoseLayout layout;
    ClipBinding binding;
};

TEST_F(ClipSampling, LengthIsTheLastKeyUnlessAuthored)
{
    EXPECT_FLOAT_EQ(clip->Length(), 2.0f);
    AnimationClip authored("Held", clip->Tracks(), {.looping = false, .length = 3.5f});
    EXPECT_FLOAT_EQ(authored.Length(), 3.5f);
    AnimationClip empty("Empty", {});
    EXPECT_FLOAT_EQ(empty.Length(), 0.0f);
    EXPECT_FLOAT_EQ(empty.ClipTime(5.0f), 0.0f);
}

TEST_F(ClipSampling, PoseAtATime)
{
    const JointPose pose = At(0.5f);
    EXPECT_NEAR(Joint(pose, "Body").position.y, 1.5f, 1e-5f);
    // Smooth keys: at a key the value is the key's.
    const JointPose atKey = At(1.0f);
    EXPECT_NEAR(ToEuler(Joint(atKey, "Body/Arm").rotation).x, 320.0f, 1e-3f);
    // Quaternion keys turn along the arc: halfway is 45 degrees.
    EXPECT_NEAR(ToEuler(Joint(atKey, "Body/Head").rotation).y, 45.0f, 1e-3f);
    // Step keys hold until the next key.
    EXPECT_FLOAT_EQ(Joint(At(1.49f), "Body/Hat").scale.x, 1.0f);
    EXPECT_FLOAT_EQ(Joint(At(1.5f), "Body/Hat").scale.x, 2.0f);
}

TEST_F(ClipSampling, LoopingWrapsAndHeldClipsStopAtTheirEnd)
{
    EXPECT_NEAR(Joint(At(2.5f), "Body").position.y, Joint(At(0.5f), "Body").position.y, 1e-5f);
    EXPECT_FLOAT_EQ(clip->ClipTime(4.25f), 0.25f);

    AnimationClip once("Once", clip->Tracks(), {.looping = false});
    EXPECT_FLOAT_EQ(once.ClipTime(7.0f), 2.0f);
    EXPECT_FLOAT_EQ(once.ClipTime(-1.0f), 0.0f);
}

TEST_F(ClipSampling, SmoothKeysFlowThroughTheLoopPoint)
{
    // The slope into the last key matches the slope out of the first, so
    // the swing does not stop dead where the loop joins.
    const float step = 1e-3f;
    const float before = ToEuler(Joint(At(2.0f - step), "Body/Arm").rotation).x;
    const float after = ToEuler(Joint(At(step), "Body/Arm").rotation).x;
    const float atJoin = ToEuler(Joint(At(0.0f), "Body/Arm").rotation).x;
    EXPECT_NEAR(after - atJoin, atJoin - before, 1e-2f);
}

TEST_F(ClipSampling, UnkeyedChannelsKeepTheirValues)
{
    JointPose pose(layout.Size());
    const std::size_t arm = *layout.Find("Body/Arm");
    pose[arm].position = {5, 6, 7};
    pose[arm].scale = {3, 3, 3};
    clip->Sample(0.3f, binding, pose);
    EXPECT_EQ(pose[arm].position, glm::vec3(5, 6, 7));
    EXPECT_EQ(pose[arm].scale, glm::vec3(3, 3, 3));
}

}  // namespace
}  // namespace ks
