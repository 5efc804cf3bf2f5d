/*
 * Pins down when Delay, WaitUntil, WaitWhile and WaitForCancellation end. The tests start a small
 * coroutine, step AsyncFrames and note the frame in which the body went on. Waits for time or for
 * a condition are resumed by the current scheduler, in the next frame at the earliest, even when
 * there is nothing left to wait for. Cancellation works outside the frames: it ends a
 * WaitForCancellation inside the Cancel call, and a wait given a cancelled token on the spot.
 */
#include "platform/async/waits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/async_fixture.h"
#include "platform/debug_log.h"

namespace ks
{
namespace
{

using testing::AsyncFrames;

// Starts a delay in frame `startFrame`'s async step (from a continuation) and
// returns the frame whose async step ended it.
int FrameDelayEndsIn(double frameSeconds, int startFrame, int milliseconds)
{
    AsyncFrames frames(frameSeconds);
    int endedIn = -1;
    auto sequence = [&]() -> Task<>
    {
        // Delay(0) lasts one frame, so the loop reaches the start frame from within the async
        // step. With startFrame 7 it goes round seven times, and the measured delay starts in
        // frame 7.
        while (frames.frame < startFrame)
        {
            co_await Delay(0);
        }
        co_await Delay(milliseconds);
        endedIn = frames.frame;
    };
    Task<> task = sequence();
    // The cap turns a wait that does not end into a result of -1 instead of a hang. The longest
    // case, 600 + 90 frames, stays well below it.
    for (int i = 0; i < 1000 && endedIn < 0; ++i)
    {
        frames.Step();
    }
    return endedIn;
}

// framesLater is the smallest number of frames, at least 1, whose time reaches the delay: at 1/60
// s, 16 ms needs one frame (16.7 ms) but 17 ms needs two (33.3 ms).
struct DelayCase
{
    double frameSeconds;
    int milliseconds;
    int framesLater;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing case.
void PrintTo(const DelayCase& c, std::ostream* out)
{
    *out << c.milliseconds << " ms at " << 1.0 / c.frameSeconds << " frames/s";
}

class DelayFrames : public ::testing::TestWithParam<DelayCase>
{
};

TEST_P(DelayFrames, EndInTheFirstFrameThatReachesTheDelay)
{
    const DelayCase& c = GetParam();
    // The late start matters because a summed clock has gathered rounding by then; 100 ms at 60
    // frames per second must still take 6 frames, not 7.
    for (int startFrame : {1, 7, 600})
    {
        EXPECT_EQ(FrameDelayEndsIn(c.frameSeconds, startFrame, c.milliseconds),
                  startFrame + c.framesLater)
            << c.milliseconds << " ms from frame " << startFrame;
    }
}

INSTANTIATE_TEST_SUITE_P(
    FixedSteps, DelayFrames,
    ::testing::Values(
        DelayCase{1.0 / 60.0, 0, 1}, DelayCase{1.0 / 60.0, -5, 1}, DelayCase{1.0 / 60.0, 1, 1},
        DelayCase{1.0 / 60.0, 16, 1}, DelayCase{1.0 / 60.0, 17, 2}, DelayCase{1.0 / 60.0, 100, 6},
        DelayCase{1.0 / 60.0, 400, 24}, DelayCase{1.0 / 60.0, 500, 30},
        DelayCase{1.0 / 60.0, 1000, 60}, DelayCase{1.0 / 60.0, 1500, 90},
        DelayCase{1.0 / 30.0, 100, 3}, DelayCase{1.0 / 30.0, 101, 4}, DelayCase{0.1, 250, 3},
        // Steps kept in single precision, as frame times usually are.
        DelayCase{double(1.0f / 60.0f), 100, 6}, DelayCase{double(1.0f / 60.0f), 1000, 60},
        DelayCase{double(1.0f / 30.0f), 100, 3}, DelayCase{double(0.1f), 300, 3}));

TEST(Delay, StartedOutsideTheAsyncStepCountsFromThatFrame)
{
    AsyncFrames frames;
    frames.Step(3);
    bool ended = false;
    auto sequence = [&]() -> Task<>
    {
        co_await Delay(0);
        ended = true;
    };
    Task<> task = sequence();  // as from an Update of frame 3
    EXPECT_FALSE(ended);
    frames.Step();
    EXPECT_TRUE(ended);
}

TEST(Delay, FollowsGameTimeNotFrames)
{
    AsyncFrames frames;
    bool ended = false;
    auto sequence = [&]() -> Task<>
    {
        co_await Delay(100);
        ended = true;
    };
    Task<> task = sequence();
    // Game time stands still (time scale 0) for many frames.
    for (int i = 0; i < 20; ++i)
    {
        frames.scheduler.Resume(0.0);
    }
    // Nor does a broken clock end it.
    frames.scheduler.Resume(std::nan(""));
    EXPECT_FALSE(ended);
    // This one step covers the full 100 ms. It also shows that the NaN left no trace in the time
    // counted, since a sum that once took in a NaN would stay NaN.
    frames.scheduler.Resume(0.1);
    EXPECT_TRUE(ended);
}

TEST(WaitUntil, IsFirstTestedInTheNextFrameThenOncePerFrame)
{
    AsyncFrames frames;
    std::vector<int> testedIn;
    int endedIn = -1;
    auto sequence = [&]() -> Task<>
    {
        co_await WaitUntil(
            [&]
            {
                testedIn.push_back(frames.frame);
                return frames.frame >= 3;
            });
        endedIn = frames.frame;
    };
    Task<> task = sequence();
    EXPECT_TRUE(testedIn.empty());
    // Frames 4 and 5 add no further test, since the wait is over once the condition holds in frame
    // 3.
    frames.Step(5);
    EXPECT_EQ(testedIn, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(endedIn, 3);
}

TEST(WaitWhile, EndsOnceTheConditionStopsHolding)
{
    AsyncFrames frames;
    float bikeZ = 0.0f;
    int endedIn = -1;
    auto sequence = [&]() -> Task<>
    {
        co_await WaitWhile([&] { return bikeZ < 10.0f; });
        endedIn = frames.frame;
    };
    Task<> task = sequence();
    frames.Step(2);
    bikeZ = 10.0f;
    EXPECT_EQ(endedIn, -1);
    frames.Step();
    EXPECT_EQ(endedIn, 3);
    // A condition already false at the start still waits for the next frame.
    int secondEndedIn = -1;
    auto already = [&]() -> Task<>
    {
        co_await WaitWhile([&] { return bikeZ < 10.0f; });
        secondEndedIn = frames.frame;
    };
    Task<> second = already();
    EXPECT_EQ(secondEndedIn, -1);
    frames.Step();
    EXPECT_EQ(secondEndedIn, 4);
}

TEST(WaitUntil, ConditionFailureGoesToTheAwaiter)
{
    AsyncFrames frames;
    LogCapture capture;
    // The condition throws during the scheduler's step. The error ends up in the forgotten task,
    // which logs it, and the wait leaves the scheduler.
    WaitUntil([]() -> bool { throw std::runtime_error("no bicycle"); }).Forget();
    frames.Step();
    EXPECT_EQ(capture.Texts(LogChannel::Error), std::vector<std::string>{"no bicycle"});
    EXPECT_EQ(frames.scheduler.PendingCount(), 0u);
}

TEST(Waits, FailWithoutACurrentScheduler)
{
    LogCapture capture;
    // No AsyncFrames exists here. The waits do not throw at the call but return failed tasks, so
    // Forget has an error to log without a step.
    Delay(10).Forget();
    WaitUntil([] { return true; }).Forget();
    EXPECT_EQ(capture.Texts(LogChannel::Error),
              (std::vector<std::string>{"Delay needs a current AsyncScheduler",
                                        "WaitUntil needs a current AsyncScheduler"}));
}

TEST(Waits, ACancelledTokenEndsThemAtOnce)
{
    AsyncFrames frames;
    CancellationSource source;
    source.Cancel();
    std::vector<std::string> ended;
    auto run = [&](Task<> wait, std::string name) -> Task<>
    {
        try
        {
            co_await wait;
        }
        catch (const OperationCanceled&)
        {
            ended.push_back(name);
        }
    };
    // The awaited task is already over, so the catch block is reached within the call and the
    // names appear in starting order.
    Task<> a = run(Delay(100, source.Token()), "delay");
    Task<> b = run(WaitUntil([] { return false; }, source.Token()), "until");
    Task<> c = run(WaitWhile([] { return true; }, source.Token()), "while");
    EXPECT_EQ(ended, (std::vector<std::string>{"delay", "until", "while"}));
    EXPECT_EQ(frames.scheduler.PendingCount(), 0u);
}

TEST(WaitForCancellation, EndsNormallyOnCancelAndCancelledWhenTheSourceGoes)
{
    // Held by pointer so that the test can destroy a source at a chosen moment. Cancel ends the
    // wait normally, while destruction without a cancel ends it with OperationCanceled.
    auto source = std::make_unique<CancellationSource>();
    Task<> cancelled = WaitForCancellation(source->Token());
    EXPECT_FALSE(cancelled.IsCompleted());
    source->Cancel();
    EXPECT_TRUE(cancelled.IsCompleted());
    Task<> already = WaitForCancellation(source->Token());
    EXPECT_TRUE(already.IsCompleted());

    auto other = std::make_unique<CancellationSource>();
    bool gone = false;
    auto watch = [&](CancellationToken token) -> Task<>
    {
        try
        {
            co_await WaitForCancellation(token);
        }
        catch (const OperationCanceled&)
        {
            gone = true;
        }
    };
    Task<> watching = watch(other->Token());
    // Outlives its source, for the last wait below.
    CancellationToken kept = other->Token();
    other.reset();
    EXPECT_TRUE(gone);
    EXPECT_TRUE(watching.IsCompleted());
    // A wait that starts after the source went is over at once as well.
    gone = false;
    Task<> late = watch(kept);
    EXPECT_TRUE(gone);
}

}  // namespace
}  // namespace ks
