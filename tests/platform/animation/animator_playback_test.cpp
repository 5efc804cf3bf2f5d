/*
 * An animator playback is stepped by hand through a small state machine, and the tests watch its
 * state name, blend weight and the resulting pose. Each state's clip holds one joint at its own
 * constant height, so the height read from the pose tells which states are mixed and in what
 * proportion. Bools and Play choose the state, and Advance moves time and blends forward. The last
 * test leaves playback aside and checks which controller descriptions the constructor refuses.
 */
#include "platform/animation/animator_playback.h"

#include <gtest/gtest.h>

#include <memory>

namespace ks
{
namespace
{

// One frame at 60 per second; the frame counts below are multiples of it, for example 30 frames
// for 0.5 s.
constexpr float STEP = 1.0f / 60.0f;

// A clip that holds the joint "Body" at height y for length seconds.
std::shared_ptr<const AnimationClip> Hold(const char* name, float y, float length, bool looping)
{
    // Only the curve at index 1, the y component, is given a value. With no moving keys, the
    // length has to come from the options.
    ClipTrack track{.path = "Body", .channel = ClipChannel::Position};
    track.curves[1] = AnimationCurve::Constant(y);
    return std::make_shared<const AnimationClip>(name, std::vector<ClipTrack>{track},
                                                 ClipOptions{.looping = looping, .length = length});
}

// The thief's shape of controller: Idle, Walk and Run on two bools, a
// one-shot "Start Riding" that runs into "Riding" when it ends.
std::shared_ptr<const AnimatorController> Figure()
{
    // Heights run from 0 for Idle to 4 for Riding. No default state is named, so the first in the
    // list, Idle, is where playback starts.
    AnimatorControllerDesc desc{
        .states = {{.name = "Idle", .clip = Hold("Idle", 0.0f, 1.0f, true)},
                   {.name = "Walk", .clip = Hold("Walk", 1.0f, 1.0f, true)},
                   {.name = "Run", .clip = Hold("Run", 2.0f, 1.0f, true)},
                   {.name = "Start Riding", .clip = Hold("Mount", 3.0f, 0.5f, false)},
                   {.name = "Riding", .clip = Hold("Ride", 4.0f, 1.0f, true)}},
        .parameters = {{.name = "Walk"}, {.name = "Run"}},
        .transitions =
            {{.from = "Idle", .to = "Walk", .conditions = {{"Walk", true}}, .blendTime = 0.2f},
             {.from = "Walk", .to = "Idle", .conditions = {{"Walk", false}}, .blendTime = 0.2f},
             {.from = std::string(ANY_STATE),
              .to = "Run",
              .conditions = {{"Run", true}},
              .blendTime = 0.0f},
             {.from = "Run", .to = "Idle", .conditions = {{"Run", false}}, .blendTime = 0.0f},
             {.from = "Start Riding", .to = "Riding", .atEnd = true, .blendTime = 0.0f}},
        .playBlendTime = 0.5f};
    return std::make_shared<const AnimatorController>("Figure", std::move(desc));
}

class Playback : public ::testing::Test
{
protected:
    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            playback.Advance(STEP);
        }
    }

    // Evaluates against a default rest pose and does not advance time, so it can be read between
    // frames without disturbing a blend.
    float BodyHeight() const
    {
        const JointPose rest(playback.Layout().Size());
        JointPose pose;
        playback.Evaluate(rest, pose);
        return pose[*playback.Layout().Find("Body")].position.y;
    }

    AnimatorPlayback playback{Figure()};
};

TEST_F(Playback, StartsInTheDefaultStateWithDefaultParameters)
{
    EXPECT_EQ(playback.CurrentStateName(), "Idle");
    EXPECT_EQ(playback.GetBool("Walk"), false);
    // An unknown name gives nullopt, which keeps it apart from a known bool that is false, and
    // setting it is refused with false.
    EXPECT_EQ(playback.GetBool("Nope"), std::nullopt);
    EXPECT_FALSE(playback.SetBool("Nope", true));
}

TEST_F(Playback, BoolsLeadThroughTheTransitions)
{
    struct Step
    {
        const char* parameter;
        bool value;
        const char* state;
    };
    // Run is tested from any state, before the state's own transitions.
    for (const Step step :
         {Step{"Walk", true, "Walk"}, Step{"Run", true, "Run"}, Step{"Walk", false, "Run"},
          Step{"Run", false, "Idle"}, Step{"Walk", true, "Walk"}, Step{"Walk", false, "Idle"}})
    {
        playback.SetBool(step.parameter, step.value);
        // Half a second outlasts the longest blend on these paths, 0.2 s, so each step starts from
        // a settled state. Clearing Walk during Run changes nothing, because the only way out of
        // Run tests the Run bool.
        Run(30);
        EXPECT_EQ(playback.CurrentStateName(), step.state) << step.parameter << " = " << step.value;
    }
}

TEST_F(Playback, TransitionsCrossFadeOverTheirBlendTime)
{
    playback.SetBool("Walk", true);
    // The first frame only starts the transition and leaves the weight at 0. Six more frames give
    // 0.1 / 0.2 = 0.5, halfway between heights 0 and 1, and another six finish it.
    Run(1);
    EXPECT_TRUE(playback.InTransition());
    Run(6);  // 0.1 s of a 0.2 s blend
    EXPECT_NEAR(playback.BlendWeight(), 0.5f, 1e-4f);
    EXPECT_NEAR(BodyHeight(), 0.5f, 1e-4f);
    Run(6);
    EXPECT_FALSE(playback.InTransition());
    EXPECT_FLOAT_EQ(BodyHeight(), 1.0f);
}

TEST_F(Playback, PlayStartsAStateAtOnceAndCrossFades)
{
    ASSERT_TRUE(playback.Play("Riding"));
    // The name switches to the target at once, while the pose is still blending from the old
    // state.
    EXPECT_EQ(playback.CurrentStateName(), "Riding");
    EXPECT_FLOAT_EQ(playback.StateTime(), 0.0f);
    // 15 frames are 0.25 s of the 0.5 s blend, so the height is half of Riding's 4.
    Run(15);  // half the play blend of 0.5 s
    EXPECT_NEAR(BodyHeight(), 2.0f, 1e-3f);
    Run(15);
    EXPECT_FLOAT_EQ(BodyHeight(), 4.0f);

    // A refused Play leaves the current state as it was.
    EXPECT_FALSE(playback.Play("Flying"));
    EXPECT_EQ(playback.CurrentStateName(), "Riding");
}

TEST_F(Playback, AOneShotRunsIntoTheNextStateWhenItsClipEnds)
{
    playback.Play("Start Riding");
    // 29 frames are about 0.483 s, just short of the 0.5 s clip, and 31 are about 0.517 s. Frame
    // 30 is not checked, since the summed float steps may land on either side of the end.
    Run(29);
    EXPECT_EQ(playback.CurrentStateName(), "Start Riding");
    Run(2);
    EXPECT_EQ(playback.CurrentStateName(), "Riding");
}

TEST(AnimatorController, RefusesWhatDoesNotHoldTogether)
{
    auto clip = Hold("C", 0.0f, 1.0f, true);
    struct Case
    {
        AnimatorControllerDesc desc;
        const char* message;
    };
    // Each description has a single fault, so the expected message cannot depend on which check
    // runs first. The transition to the unknown state, for instance, sets atEnd so that it is not
    // refused for lacking conditions.
    const Case cases[] = {
        {{}, "controller \"Bad\": has no states"},
        {{.states = {{.name = "A", .clip = clip}, {.name = "A", .clip = clip}}},
         "controller \"Bad\": two states are named \"A\""},
        {{.states = {{.name = "A", .clip = clip}},
          .transitions = {{.from = "A", .to = "B", .conditions = {}, .atEnd = true}}},
         "controller \"Bad\": a transition leads to \"B\", which is not one of its states"},
        {{.states = {{.name = "A", .clip = clip}, {.name = "B", .clip = clip}},
          .transitions = {{.from = "A", .to = "B", .conditions = {{"Run", true}}}}},
         "controller \"Bad\": a transition tests \"Run\", which is not one of its parameters"},
        {{.states = {{.name = "A", .clip = clip}, {.name = "B", .clip = clip}},
          .transitions = {{.from = "A", .to = "B"}}},
         "controller \"Bad\": the transition from \"A\" to \"B\" has neither conditions nor atEnd"},
        {{.states = {{.name = "A", .clip = clip}}, .defaultState = "Z"},
         "controller \"Bad\": default state \"Z\" is not one of its states"},
    };
    for (const Case& c : cases)
    {
        try
        {
            AnimatorController controller("Bad", c.desc);
            // Reached only if the constructor did not throw. It records a failure without
            // stopping, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.message;
        }
        catch (const ControllerError& error)
        {
            // Compares the characters; a plain equality check on two C strings would compare their
            // addresses.
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

}  // namespace
}  // namespace ks
