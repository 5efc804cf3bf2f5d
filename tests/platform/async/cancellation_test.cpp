/*
 * Pins down how cancellation sources, tokens and registrations behave, both alone and with
 * coroutine waits bound to a token. Cancel runs the registered callbacks synchronously and in
 * order, and a cancelled wait resumes its coroutine by throwing OperationCanceled. Several tests
 * collect events in a trace so that the order is compared as well as the outcome. Where a
 * scheduler is needed, AsyncFrames supplies it and moves its clock only when stepped, so no test
 * waits for real time.
 */
#include "platform/async/cancellation.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/async_fixture.h"
#include "platform/async/waits.h"
#include "platform/debug_log.h"

namespace ks
{
namespace
{

using testing::AsyncFrames;

TEST(Cancellation, CancelResumesTheWaitsBeforeItReturns)
{
    AsyncFrames frames;
    CancellationSource source;
    std::vector<std::string> trace;
    // The closure is a named local because the coroutine reads its captures through it after
    // suspending. The name is taken by value so that it is copied into the coroutine frame; a
    // reference to the caller's temporary would dangle by the time it is traced.
    auto sequence = [&](std::string name) -> Task<>
    {
        try
        {
            // The delay of 10 seconds is far longer than the one frame stepped, so it cannot run
            // out before the cancellation.
            co_await Delay(10000, source.Token());
        }
        catch (const OperationCanceled&)
        {
            trace.push_back(name + " cancelled");
            throw;
        }
    };
    LogCapture capture;
    sequence("trap 1").Forget();
    sequence("trap 2").Forget();
    frames.Step();
    trace.push_back("cancel");
    source.Cancel();
    trace.push_back("returned");
    EXPECT_EQ(trace, (std::vector<std::string>{"cancel", "trap 1 cancelled", "trap 2 cancelled",
                                               "returned"}));
    // Both sequences ended with OperationCanceled: quietly.
    EXPECT_TRUE(capture.Lines().empty());
    // The cancelled delays have left the scheduler without another frame being stepped.
    EXPECT_EQ(frames.scheduler.PendingCount(), 0u);
}

// A callback that throws once stopped the ones after it, so a delay bound to
// the same token ran on as if nothing had happened.
TEST(Cancellation, EveryCallbackRunsAndTheFirstFailureIsPassedOnAfterAll)
{
    AsyncFrames frames;
    CancellationSource source;
    std::vector<std::string> trace;
    // Registrations are held in named variables because destroying one removes its callback.
    CancellationRegistration first = source.Token().Register(
        [&]
        {
            trace.push_back("first throws");
            throw std::runtime_error("first");
        });
    CancellationRegistration second = source.Token().Register(
        [&]
        {
            trace.push_back("second throws");
            // The type differs from the first failure on purpose: the handler below catches
            // runtime_error, so passing this one on instead would escape it and fail the test.
            throw std::logic_error("second");
        });
    auto sequence = [&]() -> Task<>
    {
        try
        {
            co_await Delay(10000, source.Token());
        }
        catch (const OperationCanceled&)
        {
            trace.push_back("delay cancelled");
            throw;
        }
        trace.push_back("delay ran on");
    };
    LogCapture capture;
    // A task starts running when it is called, so the delay registers with the token here, after
    // the two throwing callbacks, and is the last in line.
    sequence().Forget();
    frames.Step();
    try
    {
        source.Cancel();
        ADD_FAILURE() << "the failure was swallowed";
    }
    catch (const std::runtime_error& failure)
    {
        EXPECT_STREQ(failure.what(), "first");
    }
    EXPECT_EQ(trace,
              (std::vector<std::string>{"first throws", "second throws", "delay cancelled"}));
    // The source counts as cancelled even though Cancel ended by throwing.
    EXPECT_TRUE(source.IsCancellationRequested());
    frames.Step();
    EXPECT_EQ(frames.scheduler.PendingCount(), 0u);
}

TEST(Cancellation, CancelIsIdempotent)
{
    CancellationSource source;
    int calls = 0;
    CancellationRegistration registration = source.Token().Register([&] { ++calls; });
    source.Cancel();
    source.Cancel();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(source.IsCancellationRequested());
    EXPECT_TRUE(source.Token().IsCancellationRequested());
}

TEST(Cancellation, DefaultTokenNeverCancels)
{
    CancellationToken token;
    int calls = 0;
    // A default token accepts a callback and still gives back a registration; the callback is just
    // never run.
    CancellationRegistration registration = token.Register([&] { ++calls; });
    EXPECT_FALSE(token.CanBeCanceled());
    EXPECT_FALSE(token.IsCancellationRequested());
    EXPECT_NO_THROW(token.ThrowIfCancellationRequested());
    EXPECT_EQ(calls, 0);
}

TEST(Cancellation, RegistrationsRunInOrderAndStopWhenDisposed)
{
    CancellationSource source;
    std::vector<std::string> trace;
    CancellationRegistration kept = source.Token().Register([&] { trace.push_back("kept"); });
    // Declared before the disposer so that its callback can refer to it, but filled in afterwards.
    // Its callback therefore stands behind the disposer's in the order, and is removed while
    // Cancel is working through the list.
    CancellationRegistration dropped;
    CancellationRegistration disposer = source.Token().Register(
        [&]
        {
            trace.push_back("disposer");
            dropped.Dispose();  // removed before its turn
        });
    dropped = source.Token().Register([&] { trace.push_back("dropped"); });
    {
        // The registration is destroyed at the end of this block, which takes its callback out
        // before Cancel.
        CancellationRegistration scoped =
            source.Token().Register([&] { trace.push_back("scoped"); });
    }
    // Shows that removing an entry during the run does not make Cancel skip the one that follows.
    CancellationRegistration last = source.Token().Register([&] { trace.push_back("last"); });
    source.Cancel();
    EXPECT_EQ(trace, (std::vector<std::string>{"kept", "disposer", "last"}));
    // After the cancellation a registration runs at once.
    CancellationRegistration late = source.Token().Register([&] { trace.push_back("late"); });
    EXPECT_EQ(trace.back(), "late");
    EXPECT_THROW(source.Token().ThrowIfCancellationRequested(), OperationCanceled);
}

TEST(Cancellation, TokensAndRegistrationsOutliveTheirSource)
{
    AsyncFrames frames;
    CancellationToken token;
    CancellationRegistration registration;
    bool ended = false;
    // The closure outlives the block: the coroutine reads its captures.
    auto sequence = [&]() -> Task<>
    {
        co_await Delay(50, token);
        ended = true;
    };
    {
        CancellationSource source;
        // The coroutine captures the token variable by reference, so it has to be assigned before
        // sequence is called.
        token = source.Token();
        registration = token.Register([] {});
        sequence().Forget();
    }
    EXPECT_TRUE(token.CanBeCanceled());
    // Destroying a source is not a cancellation: the token still reports that it could be
    // cancelled, but not that it was.
    EXPECT_FALSE(token.IsCancellationRequested());
    // The delay bound to the vanished source still ends by itself.
    frames.Step(3);
    // Three frames of 1/60 s add up to the 50 ms of the delay.
    EXPECT_TRUE(ended);
    // Dispose is called when the source is already gone, so a registration cannot depend on the
    // source object itself.
    registration.Dispose();
}

TEST(Cancellation, ReplacingASourceAbandonsTheOldOne)
{
    CancellationSource source;
    CancellationToken old = source.Token();
    bool abandoned = false;
    auto watch = [&]() -> Task<>
    {
        try
        {
            // This wait ends with OperationCanceled when its source goes away, even without a
            // cancellation. The test has no scheduler, so the assignment below must resume the
            // coroutine directly.
            co_await WaitForCancellation(old);
        }
        catch (const OperationCanceled&)
        {
            abandoned = true;
        }
    };
    Task<> watching = watch();
    source = CancellationSource();
    EXPECT_TRUE(abandoned);
    // Abandoning shows up in the wait alone; neither the old token nor the new source reports a
    // cancellation.
    EXPECT_FALSE(old.IsCancellationRequested());
    EXPECT_FALSE(source.IsCancellationRequested());
}

TEST(Cancellation, ContinuationMayCancelAgainOrStartNewWaits)
{
    AsyncFrames frames;
    CancellationSource source;
    CancellationSource next;
    std::vector<std::string> trace;
    auto sequence = [&]() -> Task<>
    {
        try
        {
            co_await Delay(1000, source.Token());
        }
        catch (const OperationCanceled&)
        {
            source.Cancel();  // re-entrant: does nothing
            trace.push_back("cancelled");
        }
        // A delay of 0 still waits for the next frame, so the trace gains its second entry in Step
        // and not inside Cancel. The wait begins while Cancel is still on the call stack and uses
        // another source, as the first is already cancelled.
        co_await Delay(0, next.Token());
        trace.push_back("next frame");
    };
    Task<> task = sequence();
    source.Cancel();
    EXPECT_EQ(trace, std::vector<std::string>{"cancelled"});
    frames.Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"cancelled", "next frame"}));
}

}  // namespace
}  // namespace ks
