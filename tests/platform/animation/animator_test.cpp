/*
 * Runs the Animator component on a small figure whose controller and clips are written to disk,
 * stepping engine frames and reading the joint transforms back. SetUp writes the files and sets
 * the resource root; Figure then builds root, hips and leg, and names the controller. A bool
 * parameter drives the state changes, and the log is checked for what unknown names, unloadable
 * controllers and absent joints leave behind.
 */
#include "platform/animation/animator.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/engine/resources.h"
#include "support/asset_folder.h"
#include "support/engine_fixture.h"

namespace ks
{
namespace
{

// A two-state figure on disk: the legs swing while "Walk" is set.
constexpr const char* STAND = R"({"name": "Stand", "looping": true, "length": 1,
  "tracks": [{"path": "Hips/LeftLeg", "channel": "eulerAngles", "keys": [[0, [0, 0, 0]]]}]})";
// The leg rises 30 degrees in half a second, which is 1 degree per frame at 60 frames a second.
// This clip also keys the hips height, which the standing clip does not, so leaving the state
// shows what happens to a value that is no longer keyed.
constexpr const char* STRIDE = R"({"name": "Stride", "looping": true,
  "tracks": [{"path": "Hips/LeftLeg", "channel": "eulerAngles", "interpolation": "Linear",
              "keys": [[0, [0, 0, 0]], [0.5, [30, 0, 0]], [1, [0, 0, 0]]]},
             {"path": "Hips", "channel": "position", "keys": [[0, [0, 1, 0]]]}]})";
// With a blend time of 0 the pose after a transition belongs wholly to the new state, so the tests
// can expect plain values. The condition without a value is met when the parameter is true.
constexpr const char* WALKER = R"({"name": "Walker", "defaultState": "Stand",
  "parameters": [{"name": "Walk"}],
  "states": [{"name": "Stand", "clip": "clips/stand.clip"}, {"name": "Stride", "clip": "clips/stride.clip"}],
  "transitions": [{"from": "Stand", "to": "Stride", "conditions": [{"parameter": "Walk"}], "blendTime": 0},
                  {"from": "Stride", "to": "Stand", "conditions": [{"parameter": "Walk", "value": false}], "blendTime": 0}]})";

class AnimatorTest : public ks::testing::EngineFixture
{
protected:
    void SetUp() override
    {
        assets.Write("animations/clips/stand.clip", STAND);
        assets.Write("animations/clips/stride.clip", STRIDE);
        assets.Write("animations/walker.controller", WALKER);
        Resources::SetRoot(assets.Path());
    }

    // The controller is named after AddComponent has returned, so the animator cannot load it
    // while being added. The leg and hips pointers refer to the latest figure built; a second call
    // overwrites them. The rest height 0.9 differs from the 1.0 keyed by the stride, which makes
    // the two distinguishable.
    Animator& Figure(const char* controller)
    {
        SceneObject& root = SceneObject::Create("Walker");
        SceneObject& hips = SceneObject::Create(
            {.name = "Hips", .parent = &root.GetTransform(), .localPosition = {0, 0.9f, 0}});
        leg = &SceneObject::Create({.name = "LeftLeg", .parent = &hips.GetTransform()})
                   .GetTransform();
        hipsTransform = &hips.GetTransform();
        Animator& animator = root.AddComponent<Animator>();
        animator.controller = controller;
        return animator;
    }

    float LegPitch() const
    {
        const float x = ToEuler(leg->LocalRotation()).x;
        // Euler angles come back in the range from 0 to 360, so a small backward swing reads as a
        // large angle: 350 becomes -10.
        return x > 180.0f ? x - 360.0f : x;
    }

    ks::testing::AssetFolder assets;
    Transform* leg = nullptr;
    Transform* hipsTransform = nullptr;
};

TEST_F(AnimatorTest, PosesTheJointsFromTheStatePlaying)
{
    Animator& animator = Figure("animations/walker.controller");
    Frames(15);
    EXPECT_EQ(animator.CurrentState(), "Stand");
    EXPECT_NEAR(LegPitch(), 0.0f, 1e-3f);
    // Unkeyed by the standing clip, the hips keep their rest height.
    EXPECT_FLOAT_EQ(hipsTransform->LocalPosition().y, 0.9f);

    animator.SetBool("Walk", true);
    EXPECT_TRUE(animator.GetBool("Walk"));
    // The transition is taken in the first frame; the stride then plays 14
    // frames of its linear 0 to 30 degree swing over half a second.
    Frames(15);
    EXPECT_EQ(animator.CurrentState(), "Stride");
    // 14 frames are 14/60 s, and 14/60 divided by 0.5 times 30 degrees is 14.
    EXPECT_NEAR(LegPitch(), 14.0f, 1e-2f);
    EXPECT_FLOAT_EQ(hipsTransform->LocalPosition().y, 1.0f);

    animator.SetBool("Walk", false);
    // A single frame is enough, as the transition has no blend to play out.
    Frames(1);
    EXPECT_EQ(animator.CurrentState(), "Stand");
    // Back on the rest value, not the walking one.
    EXPECT_FLOAT_EQ(hipsTransform->LocalPosition().y, 0.9f);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AnimatorTest, UnknownNamesWarnAndChangeNothing)
{
    Animator& animator = Figure("animations/walker.controller");
    // No frame has run yet, so the controller must be loaded by the first call that needs it.
    // CurrentState can then already answer with the default state.
    animator.Play("Fly");
    animator.SetBool("Run", true);
    EXPECT_FALSE(animator.GetBool("Run"));
    EXPECT_EQ(animator.CurrentState(), "Stand");
    EXPECT_TRUE(log.Contains("object \"Walker\": component Animator: controller \"Walker\" has no state \"Fly\""));
    // The count is 2 because SetBool and GetBool each warn about the name; repeated warnings are
    // not merged here.
    EXPECT_EQ(
        log.Count("object \"Walker\": component Animator: controller \"Walker\" has no bool parameter \"Run\""),
        2);
}

TEST_F(AnimatorTest, ABrokenOrMissingControllerIsOneErrorAndNoCrash)
{
    assets.Write(
        "animations/broken.controller",
        R"({"name": "Broken", "states": [{"name": "A", "clip": "clips/stand.clip", "speed": "fast"}]})");
    Animator& broken = Figure("animations/broken.controller");
    Frames(2);
    // Calling into an animator whose controller failed to load must not log again: the whole error
    // list is compared below, and it holds a single entry.
    broken.Play("A");
    EXPECT_FALSE(broken.HasController());
    EXPECT_EQ(
        log.Texts(LogChannel::Error),
        std::vector<std::string>{"object \"Walker\": component Animator: field \"controller\": "
                                 "assets/animations/broken.controller: field \"states[0].speed\": "
                                 "expected a number, got \"fast\""});
    // The broken figure stays in the scene during the frames that follow. Clearing the log here
    // means an error repeated by it would push the next count above 1.
    log.Clear();

    Animator& missing = Figure("animations/none.controller");
    // Setting a parameter ahead of the first frame needs the controller, and so do the frames
    // after it; together they may log the failure once.
    missing.SetBool("Walk", true);
    Frames(2);
    ASSERT_EQ(log.Texts(LogChannel::Error).size(), 1u);
    EXPECT_NE(log.Texts(LogChannel::Error)[0].find("animations/none.controller"),
              std::string::npos);
}

// The figure has hips but no leg, and both clips key the leg. The warning is given per joint, not
// per clip or per frame, and the hips still reach the stride's height of 1.
TEST_F(AnimatorTest, AMissingJointIsWarnedOnceAndTheRestStillMoves)
{
    SceneObject& root = SceneObject::Create("Stump");
    SceneObject& hips = SceneObject::Create({.name = "Hips", .parent = &root.GetTransform()});
    Animator& animator = root.AddComponent<Animator>();
    animator.controller = "animations/walker.controller";
    animator.SetBool("Walk", true);
    Frames(5);
    EXPECT_FLOAT_EQ(hips.GetTransform().LocalPosition().y, 1.0f);
    EXPECT_EQ(log.Texts(LogChannel::Warning),
              std::vector<std::string>{"object \"Stump\": component Animator: no joint \"Hips/LeftLeg\" below "
                                       "\"Stump\"; it is not animated"});
}

}  // namespace
}  // namespace ks
