/*
 * Runs coroutines on a component and checks in which frame each part runs, when the coroutine is
 * freed and what is logged if it fails. Stepper's routines write words with the frame number into
 * a list owned by the test, and its Guard adds "freed" to the same list, so one comparison covers
 * steps, lifetimes and their order. StartRoutine runs a routine up to its first wait at once, and
 * the rest follows as Frames steps the engine. Where only the lifetime matters, a shared token's
 * owners are counted instead.
 */
#include "platform/engine/routine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/engine_fixture.h"

namespace ks
{
namespace
{

using ::testing::ElementsAre;

// Writes the frame number at each step; a guard in the frame records when
// the coroutine's frame is destroyed, to catch leaked or early-freed frames.
class Stepper : public Component
{
public:
    explicit Stepper(std::vector<std::string>& into) : trace(&into) {}

    struct Guard
    {
        std::vector<std::string>* trace;
        ~Guard() { trace->push_back("freed"); }
    };

    Routine EveryFrame(int steps)
    {
        // Made before the first wait, so "freed" is written however the coroutine ends, whether
        // after its last line or by a stop at a wait.
        Guard guard{trace};
        for (int i = 0; i < steps; ++i)
        {
            Note("step");
            co_await NextFrame();
        }
        Note("done");
    }

    Routine Waiting(float seconds)
    {
        Note("wait");
        co_await WaitSeconds(seconds);
        Note("waited");
    }

    Routine Outer()
    {
        Note("outer");
        co_await Inner();
        Note("outer again");
    }

    Routine Inner()
    {
        Note("inner");
        co_await NextFrame();
        Note("inner again");
    }

    // The coroutine's copy of token lives exactly as long as its frame.
    Routine Holding(std::shared_ptr<int> token)
    {
        co_await NextFrame();
        // Reached only when the routine is resumed. The tests that stop or refuse it expect an
        // empty trace.
        Note(std::to_string(*token));
    }

    Routine HoldingInside(std::shared_ptr<int> token)
    {
        // The inner coroutine takes its own copy of token, so both frames count as owners while it
        // waits.
        co_await Holding(token);
        Note("unreachable");
    }

    Routine FailingInside()
    {
        co_await Failing();
        Note("unreachable");
    }

    Routine Failing()
    {
        co_await NextFrame();
        throw std::runtime_error("the wheel came off");
    }

    Routine StopsItself()
    {
        Guard guard{trace};
        Note("step");
        co_await NextFrame();
        // This doesn't cut the running routine off: it goes on to its next wait and is freed
        // there.
        GetObject().SetActive(false);
        Note("after deactivation");
        co_await NextFrame();
        Note("never");
    }

    void Note(const std::string& what)
    {
        // "step@1" is a step in frame 1; frame 0 is the time before the first call of Frames.
        trace->push_back(what + "@" + std::to_string(Time::FrameCount()));
    }

private:
    std::vector<std::string>* trace;
};

class RoutineTest : public ks::testing::EngineFixture
{
protected:
    // The name "S" appears in the log messages expected below.
    Stepper& MakeStepper() { return SceneObject::Create("S").AddComponent<Stepper>(trace); }

    std::vector<std::string> trace;
};

TEST_F(RoutineTest, FirstStepRunsAtOnceThenOncePerFrame)
{
    Stepper& s = MakeStepper();
    s.StartRoutine(s.EveryFrame(2));
    trace.push_back("started");
    Frames(3);

    // "started" comes after "step@0", so the first step ran inside StartRoutine. The second step
    // follows in frame 1 and the end in frame 2, and frame 3 adds nothing.
    EXPECT_THAT(trace, ElementsAre("step@0", "started", "step@1", "done@2", "freed"));
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, ARoutineThatEndsInItsFirstStepIsFreedAtOnce)
{
    Stepper& s = MakeStepper();
    // With 0 steps the loop is skipped and no wait is reached, so the routine is over before
    // StartRoutine returns.
    const RoutineHandle handle = s.StartRoutine(s.EveryFrame(0));
    EXPECT_TRUE(handle) << "a handle even though nothing is left to run";
    EXPECT_THAT(trace, ElementsAre("done@0", "freed"));
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
    s.StopRoutine(handle);  // a finished handle is ignored
}

TEST_F(RoutineTest, StartedInsideAFrameWaitsForTheNext)
{
    Stepper& s = MakeStepper();
    // The hook starts the routine in the middle of frame 1. Even a wait of 0 seconds ends in frame
    // 2 and not later in the same frame.
    engine.AddFrameHook(FramePhase::Tweens,
                        [&](float)
                        {
                            if (Time::FrameCount() == 1)
                            {
                                s.StartRoutine(s.Waiting(0.0f));
                            }
                        });
    Frames(3);

    EXPECT_THAT(trace, ElementsAre("wait@1", "waited@2"));
}

TEST_F(RoutineTest, WaitSecondsCountsGameTimeFromTheWait)
{
    Stepper& s = MakeStepper();
    s.StartRoutine(s.Waiting(0.1f));
    Frames(10);
    // 0.1 s at 1/60 s a frame is six frames, exactly.
    EXPECT_THAT(trace, ElementsAre("wait@0", "waited@6"));

    trace.clear();
    // At half speed a frame adds 1/120 s of game time, so 0.1 s takes 12 frames, from 10 to 22.
    Time::SetTimeScale(0.5f);
    s.StartRoutine(s.Waiting(0.1f));
    Frames(20);
    EXPECT_THAT(trace, ElementsAre("wait@10", "waited@22"));
}

TEST_F(RoutineTest, StopRoutineFreesItsFrame)
{
    Stepper& s = MakeStepper();
    RoutineHandle handle = s.StartRoutine(s.EveryFrame(10));
    Frames(1);
    s.StopRoutine(handle);
    Frames(2);
    // The handle's routine is already gone, so this must do nothing; "freed" appears once.
    s.StopRoutine(handle);

    EXPECT_THAT(trace, ElementsAre("step@0", "step@1", "freed"));
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutinesButDisablingDoesNot)
{
    Stepper& s = MakeStepper();
    s.StartRoutine(s.EveryFrame(10));
    // The step in frame 1 shows that a disabled component's routine goes on.
    s.SetEnabled(false);
    Frames(1);
    s.GetObject().SetActive(false);
    Frames(1);
    // Activating the object again doesn't bring the routine back, so no further step is expected.
    s.GetObject().SetActive(true);
    Frames(1);

    EXPECT_THAT(trace, ElementsAre("step@0", "step@1", "freed"));
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectEndsAtItsNextWait)
{
    Stepper& s = MakeStepper();
    s.StartRoutine(s.StopsItself());
    Frames(3);

    EXPECT_THAT(trace, ElementsAre("step@0", "after deactivation@1", "freed"));
}

TEST_F(RoutineTest, DestroyingTheOwnerStopsItsRoutinesAtOnce)
{
    Stepper& s = MakeStepper();
    s.StartRoutine(s.EveryFrame(10));
    Frames(1);
    Destroy(s);
    // Marks when Destroy returned. "freed" stands before it, so the routine ends inside Destroy
    // and not at the end of the frame.
    trace.push_back("destroy asked");
    Frames(2);

    EXPECT_THAT(trace, ElementsAre("step@0", "step@1", "freed", "destroy asked"));
}

TEST_F(RoutineTest, AnInnerRoutineRunsInlineAndHandsBack)
{
    Stepper& s = MakeStepper();
    s.StartRoutine(s.Outer());
    Frames(2);

    // Going into the inner routine and coming back each cost no frame: both start in frame 0 and
    // both finish in frame 1.
    EXPECT_THAT(trace, ElementsAre("outer@0", "inner@0", "inner again@1", "outer again@1"));
}

TEST_F(RoutineTest, StoppingWhileInsideAnInnerRoutineFreesBothFrames)
{
    Stepper& s = MakeStepper();
    auto token = std::make_shared<int>(1);
    RoutineHandle handle = s.StartRoutine(s.HoldingInside(token));
    // Proves that the coroutines hold copies of the token; otherwise the count of 1 at the end
    // would say nothing about freeing.
    EXPECT_GT(token.use_count(), 1);
    s.StopRoutine(handle);
    Frames(2);

    EXPECT_EQ(token.use_count(), 1);
    EXPECT_TRUE(trace.empty());
}

TEST_F(RoutineTest, AFailureIsLoggedAndEndsTheRoutine)
{
    Stepper& s = MakeStepper();
    s.StartRoutine(s.Failing());
    // From an inner routine the failure passes through the outer one.
    s.StartRoutine(s.FailingInside());
    Frames(3);

    EXPECT_THAT(log.Texts(LogChannel::Error),
                ElementsAre("Routine of \"S\" failed: the wheel came off",
                            "Routine of \"S\" failed: the wheel came off"));
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, CannotStartOnAnInactiveOrDoomedObject)
{
    Stepper& s = MakeStepper();
    auto token = std::make_shared<int>(7);
    s.GetObject().SetActive(false);
    // The call to Holding makes the coroutine and its copy of token before StartRoutine can refuse
    // it, so the refusal has to free it.
    EXPECT_FALSE(s.StartRoutine(s.Holding(token)));
    s.GetObject().SetActive(true);
    // The component stays usable until the end of the frame, and no frame is stepped before the
    // next call.
    Destroy(s);
    EXPECT_FALSE(s.StartRoutine(s.Holding(token)));

    // Each dropped routine's frame is freed without running a step.
    EXPECT_EQ(token.use_count(), 1);
    EXPECT_TRUE(trace.empty());
    EXPECT_THAT(log.Texts(LogChannel::Error),
                ElementsAre("Routine couldn't be started because the object \"S\" is inactive",
                            "Routine couldn't be started because the object \"S\" is being "
                            "destroyed"));
}

}  // namespace
}  // namespace ks
