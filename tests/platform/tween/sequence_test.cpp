/*
 * Drives sequences by hand through a tween manager: each test places float tweens at set times,
 * advances the clock by chosen steps and compares the floats with values worked out from the
 * timeline. Covered are order of events, pausing, killing, loops, restarts and building a sequence
 * from inside a handler. There is no frame loop, so time passes only in Advance.
 */
#include "platform/tween/sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tween/tween_manager.h"

namespace ks
{
namespace
{

// Two floats on one sequence: a from 0 to 10 over 1 s at time 0, b from 0 to
// 4 over 0.5 s at time 1.
class SequenceTest : public ::testing::Test
{
protected:
    Tween MoveA() { return Move(a, 10.0f, 1.0f); }
    Tween MoveB() { return Move(b, 4.0f, 0.5f); }
    // Linear easing makes every expected value a plain fraction of the way. The value is captured
    // by reference and must outlive the tween.
    Tween Move(float& v, float end, float duration)
    {
        return tweens.To<float>([&v] { return v; }, [&v](const float& x) { v = x; }, end, duration)
            .SetEase(Ease::Linear);
    }
    // Lasts 1.5 s, up to the end of the later tween.
    Sequence Both()
    {
        Sequence s = tweens.NewSequence();
        s.Insert(0.0f, MoveA()).Insert(1.0f, MoveB());
        return s;
    }

    TweenManager tweens;
    float a = 0.0f;
    float b = 0.0f;
};

TEST_F(SequenceTest, PlacesTweensAtTheirTimesAndLastsToTheLastEnd)
{
    std::vector<std::string> events;
    Sequence s = tweens.NewSequence();
    s.Insert(0.0f, MoveA().OnComplete([&] { events.push_back("a"); }))
        .Insert(1.0f, MoveB().OnStart([&] { events.push_back("b starts"); }));
    s.OnComplete([&] { events.push_back("sequence"); });
    tweens.Advance(0.5f);
    EXPECT_FLOAT_EQ(a, 5.0f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    // The clock is now at 1.25 s: a ended inside this step, and b is 0.25 s into its 0.5 s, half
    // way to 4.
    tweens.Advance(0.75f);
    EXPECT_FLOAT_EQ(a, 10.0f);
    EXPECT_FLOAT_EQ(b, 2.0f);
    EXPECT_TRUE(s.IsPlaying());
    tweens.Advance(0.25f);
    EXPECT_FLOAT_EQ(b, 4.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"a", "b starts", "sequence"}));
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(SequenceTest, TweensInsideAreMovedOnlyByTheSequence)
{
    Sequence s = Both();
    // If the manager still moved the inner tweens itself, a would be at 5 after this half second.
    s.Pause();
    tweens.Advance(0.5f);
    EXPECT_FLOAT_EQ(a, 0.0f);
    s.Play();
    tweens.Advance(0.5f);
    EXPECT_FLOAT_EQ(a, 5.0f);
}

TEST_F(SequenceTest, KillCompletingMovesEveryTweenToItsEnd)
{
    Sequence s = Both();
    tweens.Advance(0.25f);
    // At 0.25 s b has not started yet; completing must take it to its end all the same.
    s.Kill(true);
    EXPECT_FLOAT_EQ(a, 10.0f);
    EXPECT_FLOAT_EQ(b, 4.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(SequenceTest, KillWithoutCompletingStopsEveryTweenWhereItIs)
{
    Sequence s = Both();
    tweens.Advance(0.25f);
    s.Kill();
    tweens.Advance(2.0f);
    EXPECT_FLOAT_EQ(a, 2.5f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(SequenceTest, StartValuesAreReadWhenEachTweenStarts)
{
    Sequence s = Both();
    tweens.Advance(0.5f);
    b = 1.0f;  // b starts at time 1: it moves from here
    // At 1.25 s b is half way from 1 to 4, which is 2.5. A start value read when the sequence was
    // built would give 2.
    tweens.Advance(0.75f);
    EXPECT_FLOAT_EQ(b, 2.5f);
    EXPECT_TRUE(s.IsActive());
}

TEST_F(SequenceTest, RestartLoopsReplayFromTheStart)
{
    int bStarts = 0;
    Sequence s = tweens.NewSequence();
    s.Insert(0.0f, MoveA()).Insert(1.0f, MoveB().OnStart([&] { ++bStarts; }));
    s.SetLoops(2);
    // One round lasts 1.5 s, so this is 0.25 s into the second: a is at 2.5 and b is back at its
    // start. The next step ends exactly at 3 s.
    tweens.Advance(1.75f);
    EXPECT_FLOAT_EQ(a, 2.5f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    tweens.Advance(1.25f);
    EXPECT_FLOAT_EQ(a, 10.0f);
    EXPECT_FLOAT_EQ(b, 4.0f);
    EXPECT_EQ(bStarts, 2);
    EXPECT_FALSE(s.IsActive());
}

// Two moves of one value, one after the other: a replay (a second loop, a
// restart, a yoyo's way back) must show the earlier move, not the later
// move's start value written ahead of the playhead.
TEST_F(SequenceTest, ChainedMovesOfOneValueReplayInOrder)
{
    const auto chain = [this]
    {
        Sequence s = tweens.NewSequence();
        // The second move has no start of its own: it takes over the 1 the first one leaves. The
        // chain lasts 2 s, so in the first loop a equals the elapsed time.
        s.Insert(0.0f, Move(a, 1.0f, 1.0f)).Insert(1.0f, Move(a, 2.0f, 1.0f));
        return s;
    };
    {
        Sequence s = chain();
        s.SetLoops(2);
        tweens.Advance(1.5f);
        EXPECT_FLOAT_EQ(a, 1.5f);
        tweens.Advance(1.0f);
        EXPECT_FLOAT_EQ(a, 0.5f) << "0.5 s into the second loop";
        tweens.Advance(1.0f);
        EXPECT_FLOAT_EQ(a, 1.5f);
        s.Kill();
    }
    {
        a = 0.0f;
        Sequence s = chain();
        // Without this the sequence would be gone once it finished, and Restart would have nothing
        // to replay.
        s.SetAutoKill(false);
        tweens.Advance(2.5f);
        EXPECT_FLOAT_EQ(a, 2.0f);
        s.Restart();
        EXPECT_FLOAT_EQ(a, 0.0f);
        tweens.Advance(0.5f);
        EXPECT_FLOAT_EQ(a, 0.5f) << "0.5 s into the replay";
        s.Kill();
    }
    {
        a = 0.0f;
        Sequence s = chain();
        s.SetLoops(2, LoopType::Yoyo);
        tweens.Advance(1.5f);
        EXPECT_FLOAT_EQ(a, 1.5f);
        tweens.Advance(1.0f);
        EXPECT_FLOAT_EQ(a, 1.5f) << "on the way back, 0.5 s after the turn";
        tweens.Advance(1.0f);
        EXPECT_FLOAT_EQ(a, 0.5f) << "back inside the earlier move";
    }
}

TEST_F(SequenceTest, YoyoSequenceEndsWhereItStarted)
{
    Sequence s = Both();
    s.SetLoops(2, LoopType::Yoyo);
    tweens.Advance(1.5f);
    // 2.25 s in all is 0.75 s after the turn, so the playhead stands at 0.75 s: a is at 7.5, and
    // b, which starts at 1 s, is back at 0.
    tweens.Advance(0.75f);
    EXPECT_FLOAT_EQ(a, 7.5f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    tweens.Advance(1.0f);
    EXPECT_FLOAT_EQ(a, 0.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, RestartRewindsEveryTween)
{
    Sequence s = Both();
    s.SetAutoKill(false);
    // Stops with a finished and b half way, so Restart has to rewind a tween in each state.
    tweens.Advance(1.25f);
    s.Restart();
    EXPECT_FLOAT_EQ(a, 0.0f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    tweens.Advance(0.5f);
    EXPECT_FLOAT_EQ(a, 5.0f);
}

TEST_F(SequenceTest, EmptySequenceCompletesAtOnceAndAnInsertedTweenCannotLeave)
{
    bool done = false;
    Sequence empty = tweens.NewSequence();
    empty.OnComplete([&] { done = true; });
    Tween inner = MoveA();
    Sequence other = tweens.NewSequence();
    other.Insert(0.0f, inner);
    empty.Insert(0.0f, inner);  // already placed: ignored
    // The sequence without a length finishes in this first step, while a covers a tenth of its
    // way, moved once and not twice.
    tweens.Advance(0.1f);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(a, 1.0f);
}

TEST_F(SequenceTest, AHandlerMayBuildASequenceDuringTheFrame)
{
    // Inserting pulls tweens out of the frame's own walk while it runs.
    std::vector<Tween> made;
    Sequence built;
    Move(a, 1.0f, 0.1f)
        .OnComplete(
            [&]
            {
                built = tweens.NewSequence();
                built.Insert(0.0f, made[0]).Insert(0.5f, made[1]);
            });
    // Filled after the handler was set, which works because it captures by reference and runs only
    // inside Advance.
    made.push_back(Move(b, 4.0f, 0.5f));
    made.push_back(Move(b, 8.0f, 0.5f));
    tweens.Advance(0.1f);  // once inserted, the walk passes them by
    EXPECT_FLOAT_EQ(b, 0.0f);
    // Ten steps make 1 s, the length of the built sequence: b goes to 4 in the first half and from
    // there to 8 in the second.
    for (int i = 0; i < 10; ++i)
    {
        tweens.Advance(0.1f);
    }
    EXPECT_FLOAT_EQ(b, 8.0f);
    EXPECT_FALSE(built.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

}  // namespace
}  // namespace ks
