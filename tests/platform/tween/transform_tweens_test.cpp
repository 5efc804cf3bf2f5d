/*
 * Exercises the ready-made tweens for transforms, floats and colours on real scene objects. A
 * parameterised suite puts each kind through the same timing check, with a table supplying how to
 * make the tween and how to measure what is left of its move. The separate tests below it cover
 * lifetime, restarting by object and colour loops. All of them step the engine in frames of 1/60
 * s, and the tweens live in the engine's shared manager.
 */
#include "platform/tween/transform_tweens.h"

#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>
#include <string>

#include "platform/engine.h"
#include "platform/math/rotation.h"
#include "platform/tween/engine_tweens.h"
#include "support/engine_fixture.h"

namespace ks
{
namespace
{

constexpr float DT = 1.0f / 60.0f;

// One tween kind on an object under a moved parent (so world and local
// differ), given 0.5 s and perhaps a delay, stepped at 1/60 s.
struct KindCase
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    std::string name;
    float delay;
    bool speedBased;  // the value given is then a speed that covers the move in 0.5 s
    std::function<Tween(Transform&)> make;
    // Must be zero at the end value and clearly above it one frame earlier. For rotations it is an
    // angle, otherwise a length.
    std::function<float(const Transform&)> distanceToEnd;
};

class TransformTweenKinds : public ks::testing::EngineFixture,
                            public ::testing::WithParamInterface<KindCase>
{
};

TEST_P(TransformTweenKinds, ReachTheEndAfterDelayPlusDuration)
{
    const KindCase& c = GetParam();
    SceneObject& parent = SceneObject::Create({.name = "Parent", .localPosition = {10, 0, 0}});
    SceneObject& object = SceneObject::Create({.name = "Object", .parent = &parent.GetTransform()});
    Transform& t = object.GetTransform();
    // Set before the first frame, so the delay and the meaning of the given number are settled
    // when the tween starts.
    Tween tween = c.make(t).SetDelay(c.delay).SetSpeedBased(c.speedBased);
    // Rounded rather than truncated, since the float division can land just below a whole number:
    // 0.25 s of delay plus 0.5 s make 45 frames.
    const int frames = static_cast<int>(std::lround((c.delay + 0.5f) / DT));
    Frames(frames - 1);
    // The default ease slows towards the end, so the last of 30 frames covers 1/900 of the way. On
    // a 1-unit move that leaves about 0.0011, just above the limit.
    EXPECT_GT(c.distanceToEnd(t), 1e-3f) << "ended a frame early";
    EXPECT_TRUE(tween.IsPlaying());
    Frames(1);
    EXPECT_LT(c.distanceToEnd(t), 1e-4f);
    EXPECT_FALSE(tween.IsActive());
}

float Distance(const glm::vec3& a, const glm::vec3& b)
{
    return glm::length(a - b);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TransformTweenKinds,
    ::testing::Values(
        KindCase{"WorldPosition", 0.0f, false,
                 [](Transform& x) {
                     return MoveTo(x, {3, 4, 0}, 0.5f);
                 },
                 [](const Transform& x) {
                     return Distance(x.Position(), {3, 4, 0});
                 }},
        KindCase{"WorldPositionDelayed", 0.25f, false,
                 [](Transform& x) {
                     return MoveTo(x, {3, 4, 0}, 0.5f);
                 },
                 [](const Transform& x) {
                     return Distance(x.Position(), {3, 4, 0});
                 }},
        KindCase{"WorldPositionSpeedBased", 0.25f, true,
                 [](Transform& x) {
                     // The object starts at (10, 0, 0) in world space, so it has 1 unit to go,
                     // which takes 0.5 s at 2 units per second.
                     return MoveTo(x, {10, 1, 0}, 2.0f);
                 },
                 [](const Transform& x) {
                     return Distance(x.Position(), {10, 1, 0});
                 }},
        KindCase{"LocalPosition", 0.0f, false,
                 [](Transform& x) {
                     return MoveLocalTo(x, {1, 0, 2}, 0.5f);
                 },
                 [](const Transform& x) {
                     // The local end (1, 0, 2) plus the parent's 10 along x, read in world space.
                     return Distance(x.Position(), {11, 0, 2});
                 }},
        KindCase{"LocalAxis", 0.1f, false,
                 [](Transform& x) { return MoveLocalAxisTo(x, Axis::Z, 3.0f, 0.5f); },
                 [](const Transform& x) {
                     // Compares the whole position, so x and y must have stayed at 0 as well.
                     return Distance(x.LocalPosition(), {0, 0, 3});
                 }},
        KindCase{"UniformScale", 0.0f, false, [](Transform& x) { return ScaleTo(x, 0.0f, 0.5f); },
                 [](const Transform& x) { return glm::length(x.LocalScale()); }},
        KindCase{"VectorScale", 0.2f, false,
                 [](Transform& x) { return ScaleTo(x, glm::vec3(2, 1, 3), 0.5f); },
                 [](const Transform& x) {
                     return Distance(x.LocalScale(), {2, 1, 3});
                 }},
        KindCase{"RotateTo", 0.0f, false,
                 [](Transform& x) {
                     return RotateTo(x, {0, 90, 0}, 0.5f);
                 },
                 [](const Transform& x) {
                     return Angle(x.Rotation(), FromEuler({0, 90, 0}));
                 }},
        KindCase{"RotateBySpeedBased", 0.0f, true,
                 [](Transform& x) {
                     // 90 degrees at 180 degrees per second take 0.5 s.
                     return RotateBy(x, {0, 90, 0}, 180.0f);
                 },
                 [](const Transform& x) {
                     return Angle(x.Rotation(), FromEuler({0, 90, 0}));
                 }},
        KindCase{"Jump", 0.25f, false,
                 [](Transform& x) {
                     return JumpTo(x, {10, 0, 6}, 2.0f, 1, 0.5f);
                 },
                 [](const Transform& x) {
                     return Distance(x.Position(), {10, 0, 6});
                 }},
        KindCase{"LocalPath", 0.0f, false,
                 [](Transform& x) {
                     return FollowPath(x, {{0, 0, 1}, {1, 0, 1}}, 0.5f, {}, PathSpace::Local);
                 },
                 [](const Transform& x) {
                     // The last waypoint (1, 0, 1) is local, so the parent's offset is added.
                     return Distance(x.Position(), {11, 0, 1});
                 }},
        KindCase{"WorldPathSpeedBased", 0.1f, true,
                 [](Transform& x) {
                     // Half a unit out and half a unit back: 1 unit at 2 per second. The end is
                     // also the start, so what counts is the length of the path and not the
                     // distance between its ends.
                     return FollowPath(x, {{10, 0, 0.5f}, {10, 0, 0}}, 2.0f);
                 },
                 [](const Transform& x) {
                     return Distance(x.Position(), {10, 0, 0});
                 }}),
    [](const auto& param) { return param.param.name; });

class TransformTweens : public ks::testing::EngineFixture
{
};

TEST_F(TransformTweens, DestroyingTheTargetKillsItsTweens)
{
    SceneObject& object = SceneObject::Create("Bicycle");
    Tween move = MoveTo(object.GetTransform(), {0, 0, 10}, 1.0f);
    Tween spin = RotateBy(object.GetTransform(), {0, 360, 0}, 1.0f);
    int done = 0;
    // WhenDone reports any ending, a kill included, so both counters run even though neither tween
    // completes.
    move.WhenDone([&] { ++done; });
    spin.WhenDone([&] { ++done; });
    Frames(10);
    Destroy(object);
    // The object is deleted at the end of the first frame, so the second lets the tween step find
    // its target gone.
    Frames(2);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(spin.IsActive());
    EXPECT_EQ(done, 2);
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
}

TEST_F(TransformTweens, RestartTheTweensOfAnObjectWithTheirDelays)
{
    SceneObject& trigger = SceneObject::Create("Trigger");
    SceneObject& other = SceneObject::Create("Other");
    Transform& t = trigger.GetTransform();
    // Auto-kill is off for all three: the longest ends after 60 frames, and by frame 90 nothing
    // would be left to restart.
    MoveTo(t, {0, 0, 6}, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear).SetAutoKill(false);
    ScaleTo(t, 2.0f, 0.5f).SetAutoKill(false);
    MoveTo(other.GetTransform(), {0, 5, 0}, 0.5f).SetAutoKill(false);
    Frames(90);
    // The tweens were made from the transform but are found by its object. The two on the trigger
    // count, the one on the other object does not.
    EXPECT_EQ(Tweens().RestartTweensOf(&trigger), 2);
    EXPECT_LT(glm::length(t.Position()), 1e-5f);
    EXPECT_EQ(t.LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(other.GetTransform().Position(), glm::vec3(0, 5, 0));
    Frames(30);  // the delay again
    EXPECT_LT(glm::length(t.Position()), 1e-5f);
    // 15 frames are half of the 0.5 s move, hence 3 of 6.
    Frames(15);
    EXPECT_NEAR(t.Position().z, 3.0f, 1e-4f);
}

TEST_F(TransformTweens, ValuesBoundToAComponentDieWithIt)
{
    struct Speedy : Component
    {
        float speed = 0.0f;
    };
    SceneObject& object = SceneObject::Create("Rider");
    Speedy& rider = object.AddComponent<Speedy>();
    // Both lambdas hold a reference to the component. The target given at the end ties the tween
    // to it, so neither is called once the component is deleted.
    Tween t = FloatTo([&rider] { return rider.speed; },
                      [&rider](const float& v) { rider.speed = v; }, 12.0f, 1.0f, TargetOf(rider));
    Frames(30);
    EXPECT_GT(rider.speed, 0.0f);
    Destroy(rider);
    Frames(1);  // the component is deleted at the end of this frame
    Frames(1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TransformTweens, ColourTweenYoyoComesBackToItsStart)
{
    // A flash: to the colour and back, twice, ends where it started.
    Color emission{0.1f, 0.2f, 0.3f, 1.0f};
    ColorTo([&] { return emission; }, [&](const Color& c) { emission = c; }, Colors::WHITE, 0.25f)
        .SetLoops(4, LoopType::Yoyo);
    // One pass of 0.25 s, which ends on white. The other three take 45 frames, and an even count
    // of yoyo passes finishes at the start colour.
    Frames(15);
    EXPECT_NEAR(emission.r, 1.0f, 1e-5f);
    Frames(45);
    EXPECT_NEAR(glm::length(emission - Color{0.1f, 0.2f, 0.3f, 1.0f}), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace ks
