/*
 * Checks when the AsyncScheduler resumes waits and what becomes of them when it shuts down. A wait
 * registers with the scheduler that is current when it starts, and a later Resume ends the waits
 * that are due, in starting order. The tests advance frames by hand through AsyncFrames and record
 * the frame number or a trace. The shutdown tests count live FrameMarkers to see whether suspended
 * coroutine frames were freed or are still owned by a held task.
 */
#include "platform/async/scheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/async/async_fixture.h"
#include "platform/async/completion_source.h"
#include "platform/async/waits.h"
#include "platform/async/when.h"
#include "platform/debug_log.h"

namespace ks
{
namespace
{

using testing::AsyncFrames;
using testing::FrameMarker;

// A frame lasts about 16.7 ms, so delays of 17 and 20 ms both miss frame 1 and are due at 33.3 ms
// in frame 2. The shorter delay started later and must not overtake.
TEST(AsyncScheduler, ResumesDueWaitsInTheOrderTheyStarted)
{
    AsyncFrames frames;
    std::vector<std::string> trace;
    auto waitThenNote = [&](Task<> wait, std::string name) -> Task<>
    {
        co_await wait;
        trace.push_back(name);
    };
    // Mixed kinds and lengths; all are due in frame 2.
    Task<> a = waitThenNote(Delay(20), "a");
    Task<> b = waitThenNote(WaitUntil([&] { return frames.frame == 2; }), "b");
    Task<> c = waitThenNote(Delay(17), "c");
    Task<> d = waitThenNote(WaitWhile([&] { return frames.frame < 2; }), "d");
    frames.Step(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "c", "d"}));
}

// A zero delay never ends in the step that started it. If it did, the whole loop would finish in
// frame 1 and a chain of such waits could run without end within one step.
TEST(AsyncScheduler, AWaitStartedByAContinuationWaitsForTheNextStep)
{
    AsyncFrames frames;
    std::vector<int> steps;
    auto chain = [&]() -> Task<>
    {
        for (int i = 0; i < 3; ++i)
        {
            co_await Delay(0);
            steps.push_back(frames.frame);
        }
    };
    Task<> task = chain();
    frames.Step(4);
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));
}

TEST(AsyncScheduler, BeginFrameMakesEarlierWorkOfTheFrameCountAsThisFrame)
{
    AsyncFrames frames;
    int endedIn = -1;
    auto sequence = [&]() -> Task<>
    {
        co_await Delay(0);
        endedIn = frames.frame;
    };
    // Tells the scheduler the new frame's time before its async step, so a wait started in between
    // belongs to frame 1. Otherwise the zero delay would look as if it came from the previous
    // frame and end in the Resume below.
    frames.scheduler.BeginFrame(1.0 / 60.0);  // frame 1 begins
    Task<> task = sequence();                 // as from a trigger callback
    frames.scheduler.Resume(1.0 / 60.0);      // frame 1's async step
    EXPECT_EQ(endedIn, -1);
    // The scheduler was driven directly, so the fixture's counters are brought level by hand; the
    // next Step then becomes frame 2.
    frames.frame = 1;
    frames.time = 1.0 / 60.0;
    frames.Step();
    EXPECT_EQ(endedIn, 2);
}

// Both waits are due in the same step. The first continuation cancels the second while the
// scheduler is still working through them, so the second must end by exception and not be resumed
// again as due.
TEST(AsyncScheduler, CancellingALaterWaitFromAContinuationSkipsIt)
{
    AsyncFrames frames;
    CancellationSource source;
    std::vector<std::string> trace;
    auto first = [&]() -> Task<>
    {
        co_await Delay(0);
        trace.push_back("first");
        source.Cancel();
    };
    auto second = [&]() -> Task<>
    {
        try
        {
            co_await Delay(0, source.Token());
            trace.push_back("second resumed");
        }
        catch (const OperationCanceled&)
        {
            trace.push_back("second cancelled");
        }
    };
    Task<> a = first();
    Task<> b = second();
    frames.Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "second cancelled"}));
    EXPECT_EQ(frames.scheduler.PendingCount(), 0u);
}

// The wait is cancelled from inside its own condition, which then returns true. The cancellation
// wins, and the second step shows that the finished wait is not visited again.
TEST(AsyncScheduler, AConditionThatCancelsItsOwnWaitEndsItOnce)
{
    AsyncFrames frames;
    CancellationSource source;
    int cancelledCount = 0;
    int resumedCount = 0;
    auto sequence = [&]() -> Task<>
    {
        try
        {
            co_await WaitUntil(
                [&]
                {
                    source.Cancel();
                    return true;
                },
                source.Token());
            ++resumedCount;
        }
        catch (const OperationCanceled&)
        {
            ++cancelledCount;
        }
    };
    Task<> task = sequence();
    frames.Step(2);
    EXPECT_EQ(cancelledCount, 1);
    EXPECT_EQ(resumedCount, 0);
    EXPECT_TRUE(task.IsCompleted());
}

TEST(AsyncScheduler, CurrentFollowsTheInnermostScope)
{
    EXPECT_EQ(AsyncScheduler::Current(), nullptr);
    AsyncScheduler outer;
    AsyncScheduler inner;
    {
        auto outerScope = outer.MakeCurrent();
        {
            auto innerScope = inner.MakeCurrent();
            EXPECT_EQ(AsyncScheduler::Current(), &inner);
            // Registers with the inner scheduler and stays there after the scope ends, as the
            // counts at the end show.
            Delay(0).Forget();
        }
        EXPECT_EQ(AsyncScheduler::Current(), &outer);
    }
    EXPECT_EQ(AsyncScheduler::Current(), nullptr);
    EXPECT_EQ(inner.PendingCount(), 1u);
    EXPECT_EQ(outer.PendingCount(), 0u);
}

TEST(AsyncScheduler, ShutdownDropsPendingWaitsAndFreesForgottenSequences)
{
    int live = 0;
    bool resumed = false;
    // Lives outside the block, so the sequence waiting on it is freed by the scheduler's end and
    // not by this source being destroyed.
    CompletionSource neverSet;
    {
        AsyncFrames frames;
        auto nested = [&]() -> Task<>
        {
            FrameMarker marker(live);
            co_await Delay(1000);
            resumed = true;
        };
        auto outer = [&]() -> Task<>
        {
            FrameMarker marker(live);
            co_await nested();
            resumed = true;
        };
        auto combined = [&]() -> Task<>
        {
            FrameMarker marker(live);
            co_await WhenAll(outer(), WaitUntil([] { return false; }), neverSet.Wait());
            resumed = true;
        };
        auto raced = [&]() -> Task<>
        {
            FrameMarker marker(live);
            co_await WhenAny(Delay(5000), WaitWhile([] { return true; }));
            resumed = true;
        };
        outer().Forget();
        combined().Forget();
        raced().Forget();
        frames.Step(2);
        // outer() alone holds 2 frames, its own and the nested one. combined() holds 3, its own
        // and another outer pair, and raced() holds 1, which makes 6.
        EXPECT_EQ(live, 6);
    }  // the scheduler goes mid-sequence, as at the end of a test
    EXPECT_FALSE(resumed);
    EXPECT_EQ(live, 0);
}

// The sequence waits on two branches, and only one of them depends on the scheduler. Once that
// scheduler is gone the sequence counts as stranded, even if the other branch finishes.
TEST(AsyncScheduler, AStrandedSequenceStaysStoppedWhenAnotherBranchEnds)
{
    int live = 0;
    bool resumed = false;
    CompletionSource loaded;
    auto sequence = [&]() -> Task<>
    {
        FrameMarker marker(live);
        co_await WhenAny(Delay(1000), loaded.Wait());
        resumed = true;
    };
    Task<> held;
    {
        AsyncFrames frames;
        held = sequence();
        frames.Step();
    }
    // The delay's branch was dropped with the scheduler; the load's branch
    // still ends, but must not bring the stranded sequence back.
    loaded.SetResult();
    EXPECT_FALSE(resumed);
    // The held task still owns the suspended frame; replacing it with an empty task is what
    // destroys the frame and its marker.
    EXPECT_EQ(live, 1);
    held = Task<>();
    EXPECT_EQ(live, 0);
}

TEST(AsyncScheduler, AHeldTaskOutlivesItsSchedulerAsStranded)
{
    int live = 0;
    Task<> held;
    {
        AsyncFrames frames;
        auto sequence = [&]() -> Task<>
        {
            // The marker refers to the test's counter itself, not to the closure, so the frame can
            // be destroyed after the lambda has gone out of scope.
            FrameMarker marker(live);
            co_await Delay(100);
        };
        held = sequence();
        frames.scheduler.Shutdown();
        EXPECT_EQ(frames.scheduler.PendingCount(), 0u);
        // Ten frames are about 167 ms, well past the delay of 100, so a wait that survived the
        // shutdown would show up here.
        frames.Step(10);
    }
    EXPECT_FALSE(held.IsCompleted());
    EXPECT_EQ(live, 1);
    held = Task<>();
    EXPECT_EQ(live, 0);
}

// Shutdown drops what was pending but does not close the scheduler: it is still the current one,
// and a wait started afterwards runs normally.
TEST(AsyncScheduler, StaysUsableAfterShutdown)
{
    AsyncFrames frames;
    Delay(0).Forget();
    frames.scheduler.Shutdown();
    bool ended = false;
    auto sequence = [&]() -> Task<>
    {
        co_await Delay(0);
        ended = true;
    };
    Task<> task = sequence();
    frames.Step();
    EXPECT_TRUE(ended);
}

}  // namespace
}  // namespace ks
