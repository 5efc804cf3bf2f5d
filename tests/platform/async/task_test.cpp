/*
 * Tests how a coroutine Task starts, finishes, fails and is let go. Small helper coroutines wait
 * on Delay, and steps of AsyncFrames act as game frames, so a test decides when a suspended body
 * goes on. Store awaits a task and writes its outcome to locals of the test, while failures that
 * no awaiter took are looked for in a LogCapture. Locals and lambdas used by reference must
 * outlive the coroutines that use them.
 */
#include "platform/async/task.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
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
using testing::FrameMarker;

Task<int> Immediate(int value)
{
    co_return value;
}

Task<int> DelayedValue(int value, int milliseconds, CancellationToken token = {})
{
    co_await Delay(milliseconds, token);
    co_return value;
}

Task<int> Throwing(int milliseconds)
{
    co_await Delay(milliseconds);
    throw std::runtime_error("flat tyre");
}

// The inner task is taken by value and so lives in this coroutine's frame while it is awaited.
// Both references must stay valid until it ends, and at most one is written: the result on
// success, the message on a std::exception.
Task<> Store(Task<int> task, std::optional<int>& result, std::string& failure)
{
    try
    {
        result = co_await task;
    }
    catch (const std::exception& error)
    {
        failure = error.what();
    }
}

TEST(Task, RunsSynchronouslyUpToItsFirstWait)
{
    AsyncFrames frames;
    std::vector<std::string> trace;
    auto sequence = [&]() -> Task<>
    {
        trace.push_back("before");
        co_await Delay(0);
        trace.push_back("after");
    };
    // The lambda is kept in a named variable because the suspended body reaches its captures
    // through the lambda object.
    Task<> task = sequence();
    EXPECT_EQ(trace, std::vector<std::string>{"before"});
    EXPECT_FALSE(task.IsCompleted());
    frames.Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"before", "after"}));
    EXPECT_TRUE(task.IsCompleted());
}

TEST(Task, WithoutWaitsCompletesInsideTheCall)
{
    std::optional<int> result;
    std::string failure;
    Task<> store = Store(Immediate(7), result, failure);
    EXPECT_TRUE(store.IsCompleted());
    EXPECT_EQ(result, 7);
}

TEST(Task, ResultsAndFailuresReachTheAwaiterThroughNestedAwaits)
{
    AsyncFrames frames;
    auto middle = [](Task<int> inner) -> Task<int> { co_return 1 + co_await inner; };
    auto outer = [&](Task<int> inner) -> Task<int>
    { co_return 10 * co_await middle(std::move(inner)); };

    std::optional<int> value;
    std::string valueFailure;
    // 4 becomes 1 + 4 = 5 in middle and 10 * 5 = 50 in outer. The 20 ms wait needs two frames of
    // 1/60 s, since one covers about 16.7 ms.
    Task<> storeValue = Store(outer(DelayedValue(4, 20)), value, valueFailure);

    std::optional<int> thrown;
    std::string thrownFailure;
    LogCapture capture;
    Task<> storeThrown = Store(outer(Throwing(20)), thrown, thrownFailure);

    frames.Step(2);
    EXPECT_EQ(value, 50);
    EXPECT_EQ(valueFailure, "");
    EXPECT_EQ(thrown, std::nullopt);
    EXPECT_EQ(thrownFailure, "flat tyre");
    EXPECT_TRUE(storeThrown.IsCompleted());
    // The awaiter handled it: nothing reaches the log.
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(Task, ForgottenFailureIsLoggedOnceAndCancellationIsQuiet)
{
    AsyncFrames frames;
    LogCapture capture;
    CancellationSource source;
    Throwing(0).Forget();
    // The token is cancelled before the first step, so this wait ends as cancelled and adds no
    // line to the log in any channel.
    DelayedValue(1, 0, source.Token()).Forget();
    source.Cancel();
    frames.Step(3);
    EXPECT_EQ(capture.Texts(LogChannel::Error), std::vector<std::string>{"flat tyre"});
    EXPECT_EQ(capture.Lines().size(), 1u);
}

TEST(Task, FailureBeforeTheFirstWaitIsKeptForTheAwaiterOrLogged)
{
    auto failNow = []() -> Task<int>
    {
        throw std::out_of_range("level 9 is past the last entry");
        // Unreachable, but the co_return is what makes the lambda a coroutine. Without it the
        // exception would leave the call itself instead of being stored in the Task.
        co_return 0;
    };
    LogCapture capture;
    std::optional<int> result;
    std::string failure;
    Task<> store = Store(failNow(), result, failure);
    EXPECT_EQ(failure, "level 9 is past the last entry");
    EXPECT_TRUE(capture.Lines().empty());

    Task<int> dropped = failNow();
    EXPECT_TRUE(dropped.IsCompleted());
    dropped.Forget();
    EXPECT_EQ(capture.Texts(LogChannel::Error),
              std::vector<std::string>{"level 9 is past the last entry"});
}

TEST(Task, DroppedPendingTaskRunsOnAndFreesItsFrame)
{
    AsyncFrames frames;
    int live = 0;
    bool finished = false;
    auto sequence = [&]() -> Task<>
    {
        // Lives in the coroutine frame, so `live` falls back to 0 when the frame's locals are
        // destroyed.
        FrameMarker marker(live);
        co_await Delay(50);
        finished = true;
    };
    {
        Task<> task = sequence();
        EXPECT_EQ(live, 1);
    }
    EXPECT_FALSE(finished);
    // 50 ms is exactly three frames of 1/60 s.
    frames.Step(3);
    EXPECT_TRUE(finished);
    EXPECT_EQ(live, 0);
}

TEST(Task, MoveOnlyResultsAreHandedOver)
{
    AsyncFrames frames;
    auto make = []() -> Task<std::unique_ptr<int>>
    {
        co_await Delay(0);
        co_return std::make_unique<int>(42);
    };
    std::unique_ptr<int> received;
    auto take = [&]() -> Task<> { received = co_await make(); };
    Task<> task = take();
    frames.Step();
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(*received, 42);
}

TEST(Task, EmptyTaskIsCompletedAndAwaitingItFails)
{
    Task<> empty;
    EXPECT_TRUE(empty.IsCompleted());
    std::string failure;
    auto awaitEmpty = [&](Task<>& task) -> Task<>
    {
        try
        {
            co_await task;
        }
        catch (const std::logic_error& error)
        {
            failure = error.what();
        }
    };
    Task<> awaiting = awaitEmpty(empty);
    EXPECT_EQ(failure, "co_await on an empty Task");
}

TEST(Task, MoveAssignmentReleasesThePreviousTask)
{
    LogCapture capture;
    auto failNow = []() -> Task<>
    {
        throw std::runtime_error("lost");
        co_return;
    };
    Task<> task = failNow();
    // The failed task was never awaited, so replacing it is the last chance to report its
    // exception.
    task = Task<>();
    EXPECT_EQ(capture.Count("lost"), 1);
}

}  // namespace
}  // namespace ks
