/*
 * Checks how a CompletionSource ends the waits taken from it. Waiters resume synchronously inside
 * the call that ends the source, so no scheduler is needed in these tests. Note() turns each
 * wait's outcome into a line of a trace, and the order of the lines is what is compared. A source
 * can end by result, by cancellation or by being destroyed, and a token can end one wait alone.
 */
#include "platform/async/completion_source.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/debug_log.h"

namespace ks
{
namespace
{

// Awaits a wait and writes how it ended.
Task<> Note(Task<> wait, std::string name, std::vector<std::string>& trace)
{
    // The wait and the name are taken by value and so live in the coroutine frame across the
    // suspension. The trace is a reference and has to outlive the task.
    try
    {
        co_await wait;
        trace.push_back(name + " done");
    }
    catch (const OperationCanceled&)
    {
        trace.push_back(name + " cancelled");
    }
}

TEST(CompletionSource, SetResultResumesTheWaitersInsideTheCallInOrder)
{
    CompletionSource loaded;
    std::vector<std::string> trace;
    Task<> a = Note(loaded.Wait(), "a", trace);
    Task<> b = Note(loaded.Wait(), "b", trace);
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(loaded.SetResult());
    trace.push_back("returned");
    EXPECT_EQ(trace, (std::vector<std::string>{"a done", "b done", "returned"}));
    EXPECT_TRUE(a.IsCompleted());
    EXPECT_TRUE(loaded.IsCompleted());
    EXPECT_FALSE(loaded.IsCanceled());
}

// Each wait is taken after the source has ended, so it completes within the call to Note() and no
// later event is needed.
TEST(CompletionSource, AWaitOnAnEndedSourceEndsAtOnce)
{
    std::vector<std::string> trace;
    CompletionSource done;
    done.SetResult();
    Task<> a = Note(done.Wait(), "done", trace);
    CompletionSource canceled;
    canceled.SetCanceled();
    Task<> b = Note(canceled.Wait(), "canceled", trace);
    EXPECT_EQ(trace, (std::vector<std::string>{"done done", "canceled cancelled"}));
}

// The return value tells whether this call was the one that ended the source. A late result cannot
// turn a cancelled source into a completed one.
TEST(CompletionSource, OnlyTheFirstEndingCounts)
{
    std::vector<std::string> trace;
    CompletionSource source;
    Task<> a = Note(source.Wait(), "a", trace);
    EXPECT_TRUE(source.SetCanceled());
    EXPECT_FALSE(source.SetResult());
    EXPECT_FALSE(source.SetCanceled());
    EXPECT_TRUE(source.IsCanceled());
    EXPECT_EQ(trace, std::vector<std::string>{"a cancelled"});
}

// Without this a coroutine waiting on a destroyed source would stay suspended with nothing left to
// resume it.
TEST(CompletionSource, DestroyedUnendedSourceCancelsItsWaiters)
{
    std::vector<std::string> trace;
    auto source = std::make_unique<CompletionSource>();
    Task<> a = Note(source->Wait(), "a", trace);
    source.reset();
    EXPECT_EQ(trace, std::vector<std::string>{"a cancelled"});
}

TEST(CompletionSource, TokenEndsOneWaitAndLeavesTheOthers)
{
    std::vector<std::string> trace;
    CompletionSource source;
    CancellationSource destroyed;
    Task<> bound = Note(source.Wait(destroyed.Token()), "bound", trace);
    Task<> free = Note(source.Wait(), "free", trace);
    // Cancelling the token leaves the source itself open, which is why SetResult can still
    // complete the free wait.
    destroyed.Cancel();
    EXPECT_EQ(trace, std::vector<std::string>{"bound cancelled"});
    source.SetResult();
    EXPECT_EQ(trace, (std::vector<std::string>{"bound cancelled", "free done"}));
}

TEST(CompletionSource, AForgottenWaitEndsQuietlyWhenCancelled)
{
    LogCapture capture;
    {
        CompletionSource source;
        // The source is destroyed at the end of the block, and the resulting cancellation of a
        // forgotten task is not logged as an error.
        source.Wait().Forget();
    }
    EXPECT_TRUE(capture.Lines().empty());
}

}  // namespace
}  // namespace ks
