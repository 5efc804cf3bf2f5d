#include "platform/tween/tween_manager.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace ks
{
namespace
{

// One float moved by the tweens under test, and a log of what happened.
class TweenManagerTest : public ::testing::Test
{
protected:
    // Takes no start value: the tween reads the float through its getter when it starts. Several
    // tweens made here write the same float, so a test with more than one has to mind which wrote
    // last.
    Tween Move(float end, float duration, TweenTarget target = {})
    {
        return tweens.To<float>([this] { return value; }, [this](const float& v) { value = v; },
                                end, duration, std::move(target));
    }

    void Frames(int count, float dt)
    {
        for (int i = 0; i < count; ++i)
        {
            tweens.Advance(dt);
        }
    }

    TweenManager tweens;
    float value = 0.0f;
    std::vector<std::string> events;
};

struct TimingCase
{
    // Used as the generated test's name, so it must be unique and a valid identifier part.
    const char* name;
    Ease ease;
    float delay;
    // -1 loops without end.
    int loops;
    LoopType loopType;
    float time;  // seconds advanced, in one step
    float expected;
};

class TweenTiming : public TweenManagerTest, public ::testing::WithParamInterface<TimingCase>
{
};

// 0 -> 10 over 1 s, read after `time` seconds in a single step, so a delay's
// leftover time and loop boundaries crossed within one step are covered too.
TEST_P(TweenTiming, ValueAfterTime)
{
    const TimingCase& c = GetParam();
    Move(10.0f, 1.0f).SetEase(c.ease).SetDelay(c.delay).SetLoops(c.loops, c.loopType);
    tweens.Advance(c.time);
    EXPECT_NEAR(value, c.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TweenTiming,
    ::testing::Values(
        TimingCase{"LinearHalfway", Ease::Linear, 0.0f, 1, LoopType::Restart, 0.5f, 5.0f},
        TimingCase{"DefaultEaseIsOutQuad", DEFAULT_EASE, 0.0f, 1, LoopType::Restart, 0.5f, 7.5f},
        TimingCase{"InsideDelayStaysAtStart", Ease::Linear, 0.5f, 1, LoopType::Restart, 0.4f, 0.0f},
        TimingCase{"DelayLeftoverUsedAtOnce", Ease::Linear, 0.5f, 1, LoopType::Restart, 1.0f, 5.0f},
        TimingCase{"EndsAtEndValue", Ease::InOutSine, 0.0f, 1, LoopType::Restart, 3.0f, 10.0f},
        TimingCase{"RestartLoopJumpsBack", Ease::Linear, 0.0f, 2, LoopType::Restart, 1.25f, 2.5f},
        TimingCase{"YoyoComesBack", Ease::Linear, 0.0f, 2, LoopType::Yoyo, 1.25f, 7.5f},
        // The way back plays the ease mirrored in time: out-quad at 0.75.
        TimingCase{"YoyoMirrorsEase", Ease::OutQuad, 0.0f, 2, LoopType::Yoyo, 1.25f, 9.375f},
        TimingCase{"YoyoEvenCountEndsAtStart", Ease::OutQuad, 0.0f, 4, LoopType::Yoyo, 9.0f, 0.0f},
        TimingCase{"YoyoOddCountEndsAtEnd", Ease::OutQuad, 0.0f, 3, LoopType::Yoyo, 9.0f, 10.0f},
        // The delay happens once, not before every loop.
        TimingCase{"DelayOnlyOnce", Ease::Linear, 0.5f, 3, LoopType::Restart, 2.75f, 2.5f},
        TimingCase{"EndlessYoyo", Ease::Linear, 0.0f, -1, LoopType::Yoyo, 101.25f, 7.5f}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(TweenManagerTest, StartValueIsReadWhenTheDelayEnds)
{
    Move(10.0f, 1.0f).SetDelay(1.0f).SetEase(Ease::Linear);
    tweens.Advance(0.5f);
    value = 4.0f;  // moved by someone else during the delay
    tweens.Advance(0.5f);
    // The delay is over at exactly this point with no time left to move, so the value must still
    // be what the other writer left.
    EXPECT_FLOAT_EQ(value, 4.0f);
    tweens.Advance(0.5f);
    // Half of the way from 4 to 10. A start value taken at creation would give 5.
    EXPECT_FLOAT_EQ(value, 7.0f);
}

TEST_F(TweenManagerTest, SpeedBasedDurationIsMeasuredWhenTheDelayEnds)
{
    // 5 units per second; the distance is 10 - 6 = 4 once the delay is over.
    Tween t = Move(10.0f, 5.0f).SetSpeedBased().SetDelay(0.5f).SetEase(Ease::Linear);
    value = 6.0f;
    tweens.Advance(0.5f);
    // 4 units at 5 per second. The value was changed after the tween was made, so a duration
    // measured at creation would be 2.
    EXPECT_FLOAT_EQ(t.Duration(), 0.8f);
    tweens.Advance(0.4f);
    EXPECT_FLOAT_EQ(value, 8.0f);
    tweens.Advance(0.4f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FLOAT_EQ(value, 10.0f);
}

TEST_F(TweenManagerTest, EndlessLoopsNeverComplete)
{
    bool completed = false;
    Tween t = Move(10.0f, 0.5f).SetLoops(-1).OnComplete([&] { completed = true; });
    Frames(600, 1.0f / 60.0f);
    // That is two billion loops of 0.5 s, too many to step through one at a time.
    tweens.Advance(1e9f);  // a stalled frame must neither hang nor finish it
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_FALSE(completed);
    // Checked as a range, because a float this large cannot tell where inside a loop the time
    // falls.
    EXPECT_GE(value, 0.0f);
    EXPECT_LE(value, 10.0f);
}

TEST_F(TweenManagerTest, KillWithAndWithoutCompleting)
{
    int completions = 0;
    Tween kept = Move(10.0f, 1.0f).OnComplete([&] { ++completions; });
    tweens.Advance(0.5f);
    const float halfway = value;
    kept.Kill();
    tweens.Advance(1.0f);
    EXPECT_FLOAT_EQ(value, halfway);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(kept.IsActive());

    // Completed in its delay: the end value and the completion, never a start.
    int starts = 0;
    Tween finished = Move(-3.0f, 1.0f)
                         .SetDelay(5.0f)
                         .OnStart([&] { ++starts; })
                         .OnComplete([&] { ++completions; });
    tweens.Advance(1.0f);
    finished.Kill(true);
    EXPECT_FLOAT_EQ(value, -3.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(starts, 0);
    EXPECT_FALSE(finished.IsActive());

    // Endless: simply killed, no end value, no completion.
    Tween endless = Move(50.0f, 1.0f).SetLoops(-1).OnComplete([&] { ++completions; });
    tweens.Advance(0.25f);
    const float where = value;
    endless.Kill(true);
    EXPECT_FLOAT_EQ(value, where);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenManagerTest, PauseHoldsAndPlayResumes)
{
    Tween t = Move(10.0f, 1.0f).SetEase(Ease::Linear);
    tweens.Advance(0.25f);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    // Active means the tween still exists, playing means that time moves it; pausing ends just the
    // second.
    EXPECT_TRUE(t.IsActive());
    // A full second, longer than the 0.75 s left, so a tween that ignored the pause would have
    // finished.
    Frames(10, 0.1f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    t.Play();
    tweens.Advance(0.25f);
    EXPECT_FLOAT_EQ(value, 5.0f);
}

TEST_F(TweenManagerTest, RestartWithAndWithoutDelay)
{
    int starts = 0;
    Tween t = Move(10.0f, 1.0f)
                  .SetEase(Ease::Linear)
                  .SetDelay(0.5f)
                  .SetAutoKill(false)
                  .OnStart([&] { ++starts; });
    // Half a second goes to the delay and half to the move, which gives 5.
    tweens.Advance(1.0f);
    EXPECT_FLOAT_EQ(value, 5.0f);

    t.Restart();  // back to the start value, the delay waited again
    EXPECT_FLOAT_EQ(value, 0.0f);
    // Exactly the delay: without a second wait the value would be at 5 again.
    tweens.Advance(0.5f);
    EXPECT_FLOAT_EQ(value, 0.0f);
    tweens.Advance(0.25f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_EQ(starts, 2);

    // Far past the end. With auto-kill on, the handle would be stale here and the restart below
    // would do nothing.
    tweens.Advance(5.0f);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive());  // kept: auto-kill is off
    t.Restart(false);           // no delay: moving at once
    // Without a delay the start handler runs inside Restart, before any further step.
    EXPECT_EQ(starts, 3);
    tweens.Advance(0.25f);
    EXPECT_FLOAT_EQ(value, 2.5f);
}

TEST_F(TweenManagerTest, ManualTweensMoveOnlyWhenAdvanced)
{
    Tween t = Move(10.0f, 1.0f).SetEase(Ease::Linear).SetManualUpdate();
    // Three seconds of the manager's time, none of which reaches a manual tween.
    Frames(30, 0.1f);
    EXPECT_FLOAT_EQ(value, 0.0f);
    t.Advance(0.5f);
    EXPECT_FLOAT_EQ(value, 5.0f);
    t.Pause();
    // Advancing by hand respects a pause as well.
    t.Advance(0.25f);
    EXPECT_FLOAT_EQ(value, 5.0f);
}

TEST_F(TweenManagerTest, StaleHandlesAreSafeNoOps)
{
    Tween t = Move(1.0f, 0.1f);
    tweens.Advance(1.0f);
    ASSERT_FALSE(t.IsActive());
    // The record is reused by the next tween; the old handle must not reach it.
    Tween next = Move(5.0f, 1.0f).SetEase(Ease::Linear);
    // Reaching the new tween would complete it here, pause it or delay it on the next lines. The
    // check after them shows it still playing.
    t.Kill(true);
    t.Pause();
    t.SetDelay(3.0f);
    EXPECT_TRUE(next.IsPlaying());
    bool done = false;
    // The tween has already ended, so the callback runs at once and a caller is not left waiting.
    t.WhenDone([&] { done = true; });
    EXPECT_TRUE(done);

    Tween orphan;
    {
        // Destroyed at the end of this block while the handle lives on. The handle has to notice
        // that and not touch the manager again.
        TweenManager gone;
        orphan = gone.To<float>([] { return 0.0f; }, [](const float&) {}, 1.0f, 1.0f);
        EXPECT_TRUE(orphan.IsActive());
    }
    EXPECT_FALSE(orphan.IsActive());
    orphan.Kill(true);
    Tween empty;
    EXPECT_FALSE(empty.IsPlaying());
}

TEST_F(TweenManagerTest, DeadTargetKillsItsTweenWithoutWriting)
{
    bool alive = true;
    int target = 0;
    bool done = false;
    // The target is a pointer to find the tween by, plus a function that tells whether it is still
    // alive.
    Tween t = Move(10.0f, 1.0f, {&target, [&] { return alive; }});
    t.WhenDone([&] { done = true; });
    tweens.Advance(0.5f);
    const float before = value;
    alive = false;
    // The handle asks the liveness function itself, so it reports the loss before any step. The
    // step after it removes the tween and runs the callback.
    EXPECT_FALSE(t.IsActive());
    tweens.Advance(0.1f);
    EXPECT_FLOAT_EQ(value, before);
    EXPECT_TRUE(done);
    EXPECT_EQ(tweens.ActiveCount(), 0u);

    // Paused or manual, it ends too: nobody is left waiting for it.
    alive = true;
    int ended = 0;
    Move(3.0f, 1.0f, {&target, [&] { return alive; }}).WhenDone([&] { ++ended; });
    Tween paused = Move(3.0f, 1.0f, {&target, [&] { return alive; }});
    paused.Pause();
    paused.WhenDone([&] { ++ended; });
    Move(3.0f, 1.0f, {&target, [&] { return alive; }}).SetManualUpdate().WhenDone([&] { ++ended; });
    alive = false;
    tweens.Advance(0.1f);
    // One step ends the running, the paused and the manual tween together, so the liveness check
    // does not depend on whether a tween is being moved.
    EXPECT_EQ(ended, 3);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenManagerTest, KillAndRestartTweensOfOneTarget)
{
    int mine = 0;
    int other = 0;
    float second = 0.0f;
    // No liveness function is given: such a target serves to find its tweens and does not end
    // them.
    Tween a = Move(10.0f, 1.0f, {&mine, {}}).SetEase(Ease::Linear).SetDelay(0.5f);
    Tween b = tweens.To<float>([&] { return second; }, [&](const float& v) { second = v; }, 4.0f,
                               3.0f, {&other, {}});
    tweens.Advance(1.0f);
    EXPECT_EQ(tweens.RestartTweensOf(&mine), 1);
    EXPECT_FLOAT_EQ(value, 0.0f);
    tweens.Advance(0.5f);  // the start delay is waited again
    // Restarted by target, it waits its 0.5 s again; without that the value would be back at 5.
    EXPECT_FLOAT_EQ(value, 0.0f);
    // One second into a 3 s tween, so the completing kill is what brings the float to 4.
    EXPECT_EQ(tweens.KillTweensOf(&other, true), 1);
    EXPECT_FLOAT_EQ(second, 4.0f);
    EXPECT_FALSE(b.IsActive());
    EXPECT_TRUE(a.IsActive());
}

// A tween inside a sequence runs on the sequence's time: restarting it alone
// is left to the sequence, but killing it is not.
TEST_F(TweenManagerTest, RestartSkipsTweensInsideSequencesAndKillReachesThem)
{
    int mine = 0;
    Sequence s = tweens.NewSequence();
    s.Insert(0.0f, Move(10.0f, 1.0f, {&mine, {}}).SetEase(Ease::Linear));
    tweens.Advance(0.5f);
    // Not counted and not rewound: the value stays at 5 and the sequence's time is undisturbed.
    EXPECT_EQ(tweens.RestartTweensOf(&mine), 0);
    EXPECT_FLOAT_EQ(value, 5.0f);
    EXPECT_EQ(tweens.KillTweensOf(&mine), 1);
    tweens.Advance(0.25f);
    EXPECT_FLOAT_EQ(value, 5.0f) << "the killed tween moves no further";
}

TEST_F(TweenManagerTest, HandlersMayCreateAndKillTweens)
{
    Tween follower;
    float other = 0.0f;
    Move(1.0f, 0.5f)
        .OnComplete(
            [&]
            {
                events.push_back("first done");
                follower = tweens.To<float>([&] { return other; },
                                            [&](const float& v) { other = v; }, 2.0f, 0.5f);
            });
    Tween victim = Move(100.0f, 10.0f);
    // The victim was made earlier and is killed from another tween's start handler, while the
    // manager is going through its tweens.
    Tween killer = Move(0.0f, 0.25f).OnStart([&] { victim.Kill(); });
    Tween suicidal = Move(0.0f, 1.0f);
    // The handler is attached afterwards because it needs the finished handle. It completes and
    // kills the very tween that is starting.
    suicidal.OnStart([&] { suicidal.Kill(true); });

    tweens.Advance(0.5f);
    EXPECT_EQ(events, std::vector<std::string>{"first done"});
    EXPECT_FALSE(victim.IsActive());
    EXPECT_FALSE(suicidal.IsActive());
    // Made inside the tween step: it first moves in the next one.
    EXPECT_FLOAT_EQ(other, 0.0f);
    // The follower lasts 0.5 s, so this step has to count in full for it to reach 2.
    tweens.Advance(0.5f);
    EXPECT_FLOAT_EQ(other, 2.0f);
    EXPECT_FALSE(killer.IsActive());
}

TEST_F(TweenManagerTest, CompletionHandlerMayRestartItsTween)
{
    int completions = 0;
    Tween t = Move(10.0f, 1.0f).SetEase(Ease::Linear);
    t.OnComplete(
        [&]
        {
            // Restarts the first time round and lets the second completion stand; without the
            // guard the tween would go on forever.
            if (++completions == 1)
            {
                t.Restart();
            }
        });
    tweens.Advance(1.0f);
    // Auto-kill is on by default, and a restart from the handler must win over it.
    EXPECT_TRUE(t.IsPlaying());
    tweens.Advance(0.5f);
    EXPECT_FLOAT_EQ(value, 5.0f);
    tweens.Advance(0.5f);
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(t.IsActive());
}

// Handlers are called where the tween keeps them: one that sets another for
// its own tween (or clears it) runs on to its end with its own captures, and
// the new one takes over for the next notification.
TEST_F(TweenManagerTest, HandlerThatReplacesItselfRunsOnAndHandsOver)
{
    Tween t = Move(10.0f, 1.0f).SetAutoKill(false);
    auto label = std::make_shared<std::string>("first");
    t.OnComplete(
        [&, label]
        {
            t.OnComplete([&] { events.push_back("second"); });
            // Still this closure's own capture, not a moved-from one.
            events.push_back(*label);
        });
    tweens.Advance(1.0f);
    t.Restart();
    tweens.Advance(1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(label.use_count(), 1) << "the replaced handler is dropped";

    int starts = 0;
    Tween once = Move(0.0f, 1.0f).SetAutoKill(false);
    once.OnStart(
        [&]
        {
            ++starts;
            once.OnStart(nullptr);
        });
    tweens.Advance(0.5f);
    once.Restart();
    tweens.Advance(0.5f);
    EXPECT_EQ(starts, 1);
}

// Completing jumps to the end without starting; a start handler set by the
// completion handler of a restarted tween is that restart's.
TEST_F(TweenManagerTest, KillCompletingSkipsTheStartButKeepsItForARestart)
{
    int starts = 0;
    int completions = 0;
    Tween t = Move(10.0f, 1.0f).SetDelay(1.0f);
    t.OnStart([&] { ++starts; })
        .OnComplete(
            [&]
            {
                if (++completions == 1)
                {
                    t.Restart();
                }
            });
    t.Kill(true);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(starts, 0);
    EXPECT_TRUE(t.IsPlaying());
    tweens.Advance(1.5f);
    EXPECT_EQ(starts, 1);
    tweens.Advance(0.5f);
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenManagerTest, CustomEaseIsNotClamped)
{
    Move(10.0f, 1.0f).SetEase([](float t) { return 1.5f * t; });
    // The ease returns 1.35 at 0.9, and the value follows it past the end to 13.5.
    tweens.Advance(0.9f);
    EXPECT_FLOAT_EQ(value, 13.5f);
}

TEST_F(TweenManagerTest, InvalidTimesAreHarmless)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Move(10.0f, 1.0f);
    tweens.Advance(0.0f);
    // A zero, negative or NaN step is ignored, so time neither runs back nor turns into NaN for
    // later steps.
    tweens.Advance(-1.0f);
    tweens.Advance(nan);
    EXPECT_FLOAT_EQ(value, 0.0f);

    // A broken duration or delay counts as none: it ends at once, at its end.
    float other = 0.0f;
    Tween broken =
        tweens.To<float>([&] { return other; }, [&](const float& v) { other = v; }, 2.0f, nan);
    // An infinite delay on top of the NaN duration: with both counted as zero, the next step
    // finishes the tween.
    broken.SetDelay(std::numeric_limits<float>::infinity());
    tweens.Advance(0.1f);
    EXPECT_FLOAT_EQ(other, 2.0f);
    EXPECT_FALSE(broken.IsActive());
}

}  // namespace
}  // namespace ks
