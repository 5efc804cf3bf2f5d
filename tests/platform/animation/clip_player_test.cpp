/*
 * Plays a clip on a parent object and reads the z scale of its child after a known number of
 * frames. The clip is built in memory as a straight ramp, so expected values follow from elapsed
 * time alone. The cases are a clip that ends, one that loops, and one that cannot be loaded.
 */
#include "platform/animation/clip_player.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "support/engine_fixture.h"

namespace ks
{
namespace
{

class ClipPlayerTest : public ks::testing::EngineFixture
{
protected:
    // A strip that unrolls along z over `length` seconds.
    ClipPlayer& Strip(float length, bool looping)
    {
        SceneObject& root = SceneObject::Create("Spikes");
        strip =
            &SceneObject::Create({.name = "Strip", .parent = &root.GetTransform()}).GetTransform();
        ClipTrack track{.path = "Strip", .channel = ClipChannel::Scale};
        // The curves are indexed by component. x and y are held at 1 so that z alone changes.
        track.curves[0] = AnimationCurve::Constant(1.0f);
        track.curves[1] = AnimationCurve::Constant(1.0f);
        // z runs from 0 to 4 over the length: with 0.5 s, 15 frames are 0.25 s and give 2.
        track.curves[2] = AnimationCurve::Linear(0.0f, 0.0f, length, 4.0f);
        ClipPlayer& player = root.AddComponent<ClipPlayer>();
        player.SetClip(std::make_shared<const AnimationClip>(
            "Unroll", std::vector<ClipTrack>{track}, ClipOptions{.looping = looping}));
        return player;
    }

    Transform* strip = nullptr;
};

TEST_F(ClipPlayerTest, PlaysTheDefaultClipOnceAndHoldsItsLastPose)
{
    ClipPlayer& player = Strip(0.5f, false);
    EXPECT_FLOAT_EQ(player.AverageDuration(), 0.5f);
    Frames(10);
    EXPECT_FLOAT_EQ(strip->LocalScale().z, 1.0f);  // nothing until played

    player.Play();
    Frames(15);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_NEAR(strip->LocalScale().z, 2.0f, 1e-4f);
    Frames(15);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FLOAT_EQ(strip->LocalScale().z, 4.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(strip->LocalScale().z, 4.0f);

    player.Play();
    Frames(1);
    // Playing again starts from time 0, not from the held end: one frame is 1/30 of the clip, so z
    // is 4/30.
    EXPECT_NEAR(strip->LocalScale().z, 4.0f / 30.0f, 1e-4f);
}

TEST_F(ClipPlayerTest, ALoopingClipPlaysUntilStopped)
{
    ClipPlayer& player = Strip(0.5f, true);
    player.Play();
    Frames(40);
    EXPECT_TRUE(player.IsPlaying());
    // 40 frames are one full pass of 30 plus 10 into the second.
    EXPECT_NEAR(strip->LocalScale().z, 4.0f * (10.0f / 30.0f), 1e-3f);
    player.Stop();
    Frames(5);
    // Stop leaves the joint at the pose it had reached; it neither rewinds nor runs to the end.
    EXPECT_NEAR(strip->LocalScale().z, 4.0f * (10.0f / 30.0f), 1e-3f);
}

TEST_F(ClipPlayerTest, AClipThatCannotLoadHasNoLengthAndLogsOnce)
{
    SceneObject& car = SceneObject::Create("Car");
    ClipPlayer& player = car.AddComponent<ClipPlayer>();
    player.clip = "animations/absent.clip";
    EXPECT_FLOAT_EQ(player.AverageDuration(), 0.0f);
    player.Play();
    Frames(3);
    EXPECT_FALSE(player.IsPlaying());
    // The duration query, Play and three frames all meet the same unloadable clip, yet the failure
    // is logged once.
    ASSERT_EQ(log.Texts(LogChannel::Error).size(), 1u);
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // reason after the path open.
    EXPECT_EQ(log.Texts(LogChannel::Error)[0].rfind(
                  "object \"Car\": component ClipPlayer: field \"clip\": animations/absent.clip", 0),
              0u);
}

}  // namespace
}  // namespace ks
