/*
 * Covers coroutines that wait for a tween to end. A helper coroutine awaits the tween and logs
 * whether the wait finished normally or was cancelled, and the tests then end the tween by
 * completion, kill, lost target, token or engine shutdown. Those tests read the log right after
 * the ending call, because the waiting coroutine resumes inside it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/async.h"
#include "platform/engine.h"
#include "platform/tween/engine_tweens.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_manager.h"

namespace ks
{
namespace
{

// A sequence awaiting a tween, writing how its wait ended.
Task<> AwaitTween(Tween tween, CancellationToken token, std::vector<std::string>& log)
{
    try
    {
        // The tween handle and the token are by-value parameters and so live in the coroutine's
        // frame. The log is a reference and must outlive the wait.
        co_await tween.Completion(token);
        log.push_back("done");
    }
    catch (const OperationCanceled&)
    {
        log.push_back("canceled");
    }
}

class TweenCompletion : public ::testing::Test
{
protected:
    Tween Move(float duration)
    {
        return tweens.To<float>([this] { return value; }, [this](const float& v) { value = v; },
                                10.0f, duration);
    }

    TweenManager tweens;
    float value = 0.0f;
    std::vector<std::string> log;
};

TEST_F(TweenCompletion, EndsInTheStepTheTweenCompletes)
{
    Task<> waiting = AwaitTween(Move(0.5f), {}, log);
    tweens.Advance(0.25f);
    EXPECT_TRUE(log.empty());
    tweens.Advance(0.25f);
    EXPECT_EQ(log, std::vector<std::string>{"done"});
    EXPECT_FLOAT_EQ(value, 10.0f);  // already at its end when the sequence goes on
    EXPECT_TRUE(waiting.IsCompleted());
}

TEST_F(TweenCompletion, EndsWithoutFailingWhenTheTweenIsKilledOrGone)
{
    Tween killed = Move(1.0f);
    Task<> a = AwaitTween(killed, {}, log);
    killed.Kill();
    EXPECT_EQ(log, std::vector<std::string>{"done"});

    // Nothing is stepped before the check: the coroutine runs from the call, and an ended or empty
    // handle does not suspend it for long enough to need a step.
    Task<> b = AwaitTween(killed, {}, log);  // a stale handle: at once
    Task<> c = AwaitTween(Tween{}, {}, log);
    EXPECT_EQ(log, (std::vector<std::string>{"done", "done", "done"}));

    bool alive = true;
    int target = 0;
    Tween bound = Move(1.0f).SetTarget({&target, [&] { return alive; }});
    Task<> d = AwaitTween(bound, {}, log);
    alive = false;
    // A lost target is noticed in the manager's step, and the wait ends as done, not as cancelled.
    tweens.Advance(0.1f);
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(log.back(), "done");
}

TEST_F(TweenCompletion, ACancelledTokenEndsTheWaitAtOnce)
{
    CancellationSource source;
    Tween t = Move(1.0f);
    Task<> waiting = AwaitTween(t, source.Token(), log);
    source.Cancel();
    EXPECT_EQ(log, std::vector<std::string>{"canceled"});
    EXPECT_TRUE(t.IsPlaying());  // the tween itself goes on
    tweens.Advance(1.0f);
    // The tween has completed by now, but the wait was already over and must not log a second
    // time.
    EXPECT_EQ(log.size(), 1u);
}

TEST(TweenCompletionEngine, AnEngineGoingAwayCancelsTheWait)
{
    std::vector<std::string> log;
    // Declared outside the block, like the log, so both are still there when the engine's
    // destructor ends the wait.
    Task<> waiting;
    {
        Engine engine;
        SceneObject& object = SceneObject::Create("Bicycle");
        waiting = AwaitTween(JumpTo(object.GetTransform(), {0, 0, 5}, 1.0f, 1, 1.0f), {}, log);
        // One frame of a 1 s jump leaves the tween running when the engine goes.
        engine.Step();
    }
    EXPECT_EQ(log, std::vector<std::string>{"canceled"});
}

}  // namespace
}  // namespace ks
