/*
 * Checks how WhenAll and WhenAny join several tasks: the frame they end in, the result or failure
 * they pass on, and what becomes of tasks that did not decide the outcome. Delays of different
 * lengths, run by AsyncFrames in steps of 1/60 s, set the order of endings. Where an ending has to
 * come without a frame, a CompletionSource or CancellationSource is set by hand.
 */
#include "platform/async/when.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/async_fixture.h"
#include "platform/async/completion_source.h"
#include "platform/debug_log.h"

namespace ks
{
namespace
{

using testing::AsyncFrames;

// The text is taken by value because it is read after the wait, when the caller's argument may be
// gone.
Task<> Fail(int milliseconds, std::string text)
{
    co_await Delay(milliseconds);
    throw std::runtime_error(text);
}

TEST(WhenAll, EndsWhenTheLastTaskEnds)
{
    AsyncFrames frames;
    int endedIn = -1;
    auto sequence = [&]() -> Task<>
    {
        co_await WhenAll(Delay(100), Delay(0), Delay(50));
        endedIn = frames.frame;
    };
    Task<> task = sequence();
    frames.Step(10);
    EXPECT_EQ(endedIn, 6);
}

TEST(WhenAll, EmptyAndFinishedListsEndAtOnce)
{
    Task<> none = WhenAll(std::vector<Task<>>{});
    EXPECT_TRUE(none.IsCompleted());
    CompletionSource done;
    done.SetResult();
    Task<> finished = WhenAll(done.Wait(), done.Wait());
    EXPECT_TRUE(finished.IsCompleted());
}

TEST(WhenAll, RethrowsTheFirstFailureInListOrderAfterAllEnded)
{
    AsyncFrames frames;
    LogCapture capture;
    std::string failure;
    int endedIn = -1;
    auto sequence = [&]() -> Task<>
    {
        try
        {
            // These end in frames 6, 3 and 1. `third` fails earliest, yet `second` comes earlier
            // in the list and is the one rethrown, and only after the plain delay has ended too.
            co_await WhenAll(Delay(100), Fail(50, "second"), Fail(0, "third"));
        }
        catch (const std::exception& error)
        {
            failure = error.what();
            endedIn = frames.frame;
        }
    };
    Task<> task = sequence();
    frames.Step(10);
    EXPECT_EQ(failure, "second");
    EXPECT_EQ(endedIn, 6);
    // Every failure was received by WhenAll: none is logged.
    EXPECT_TRUE(capture.Lines().empty());
}

// winner is an index in argument order; the case of 50 against 50 fixes that a tie goes to the
// first.
struct AnyCase
{
    int firstMs;
    int secondMs;
    int winner;
};

void PrintTo(const AnyCase& c, std::ostream* out)
{
    *out << c.firstMs << " ms against " << c.secondMs << " ms";
}

class WhenAnyDelays : public ::testing::TestWithParam<AnyCase>
{
};

TEST_P(WhenAnyDelays, GiveTheIndexOfTheFirstToEnd)
{
    AsyncFrames frames;
    std::optional<int> winner;
    int endedIn = -1;
    auto sequence = [&]() -> Task<>
    {
        winner = co_await WhenAny(Delay(GetParam().firstMs), Delay(GetParam().secondMs));
        endedIn = frames.frame;
    };
    Task<> task = sequence();
    // Long enough for the loser as well: 200 ms take 12 frames.
    frames.Step(20);
    EXPECT_EQ(winner, GetParam().winner);
    // It ends in the frame of the shorter delay.
    const int shorter = std::min(GetParam().firstMs, GetParam().secondMs);
    // The delay in frames, rounded up in integers and at least 1: 50 ms gives 3999 / 1000 = 3,
    // while 0 ms gives 999 / 1000 = 0, which is raised to 1.
    EXPECT_EQ(endedIn, std::max(1, (shorter * 60 + 999) / 1000));
}

INSTANTIATE_TEST_SUITE_P(Delays, WhenAnyDelays,
                         ::testing::Values(AnyCase{0, 100, 0}, AnyCase{100, 0, 1},
                                           AnyCase{50, 50, 0}, AnyCase{200, 150, 1}));

TEST(WhenAny, BothEndedAlreadyGivesTheFirst)
{
    CompletionSource done;
    done.SetResult();
    std::optional<int> winner;
    auto sequence = [&]() -> Task<> { winner = co_await WhenAny(done.Wait(), done.Wait()); };
    Task<> task = sequence();
    EXPECT_EQ(winner, 0);
}

TEST(WhenAny, CancellationWinsSynchronouslyAndTheOtherRunsOn)
{
    AsyncFrames frames;
    CancellationSource stop;
    CompletionSource tween;
    std::vector<std::string> trace;
    auto scene = [&]() -> Task<>
    {
        int first = co_await WhenAny(tween.Wait(), WaitForCancellation(stop.Token()));
        trace.push_back(first == 1 ? "stopped" : "played");
    };
    Task<> task = scene();
    // No step is made: the cancel wait, WhenAny and the scene go on in turn before Cancel returns.
    // Index 1 is the cancellation, the second argument.
    stop.Cancel();
    EXPECT_EQ(trace, std::vector<std::string>{"stopped"});
    EXPECT_TRUE(task.IsCompleted());
    // The loser still waits for the tween; ending it changes nothing.
    tween.SetResult();
    EXPECT_EQ(trace, std::vector<std::string>{"stopped"});
}

TEST(WhenAny, FailureOfTheFirstIsRethrownAndALateFailureLogged)
{
    AsyncFrames frames;
    LogCapture capture;
    std::string failure;
    auto sequence = [&]() -> Task<>
    {
        try
        {
            co_await WhenAny(Fail(0, "early"), Fail(100, "late"));
        }
        catch (const std::exception& error)
        {
            failure = error.what();
        }
    };
    Task<> task = sequence();
    frames.Step();
    EXPECT_EQ(failure, "early");
    EXPECT_TRUE(capture.Lines().empty());
    // `late` fails in frame 6, after the awaiter has already gone on, so the log is the one place
    // left for it.
    frames.Step(10);
    EXPECT_EQ(capture.Texts(LogChannel::Error), std::vector<std::string>{"late"});
}

}  // namespace
}  // namespace ks
