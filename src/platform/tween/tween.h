// Tween: a weak handle to one running tween (or sequence), made by the tween
// manager or by the tween factories. Settings chain; controls act at once.
//
//     ks::Tween t = ks::MoveTo(transform, {0, 0, 10}, 2.0f)
//                       .SetDelay(0.5f)
//                       .SetEase(ks::Ease::Linear)
//                       .SetLoops(2, ks::LoopType::Yoyo)
//                       .OnComplete([] { ... });
//     t.Pause();
//     t.Kill(/*complete=*/true);
//
// A tween starts playing on its own and first moves in the frame's tween
// step. A handle outlives its tween safely: once the tween is gone (completed
// and discarded, killed, its target destroyed, its manager gone) every call is
// a no-op and the queries answer "not active".
#pragma once

#include <cstdint>

#include "platform/async/cancellation.h"
#include "platform/async/task.h"
#include "platform/engine/curve.h"
#include "platform/engine/inplace_function.h"
#include "platform/tween/ease.h"

namespace ks
{

class TweenManager;
struct TweenTarget;

// Handlers and custom eases are held in place (inplace_function.h): setting
// one allocates nothing from the heap.
using TweenCallback = InplaceFunction<void()>;
using EaseFunction = InplaceFunction<float(float)>;

enum class LoopType
{
    Restart,  // each loop starts again from the start value
    Yoyo,     // every other loop plays backwards, ease mirrored in time
};

class Tween
{
public:
    Tween() = default;

    // --- settings; each returns the handle to chain more ---
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // A curve over normalised time 0..1, evaluated as its hermite splines;
    // its values are used as they are (a curve may overshoot 0..1).
    Tween& SetEase(const AnimationCurve& curve);
    // Any function of linear time 0..1; its result is not clamped.
    Tween& SetEase(EaseFunction ease);
    // count: number of plays (1 = once); -1 loops endlessly.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // The duration given at creation becomes a speed in units per second;
    // the duration is then the move's length over that speed, measured when
    // the delay ends.
    Tween& SetSpeedBased(bool speedBased = true);
    // A manual tween is never moved by the frame, only by Advance.
    Tween& SetManualUpdate(bool manual = true);
    // Binds the tween to another target (tween_manager.h: TweenTarget).
    Tween& SetTarget(TweenTarget target);
    // On by default: a completed tween is discarded. Off keeps it, complete
    // and paused, so that it can be restarted.
    Tween& SetAutoKill(bool autoKill);
    // Runs when the tween starts moving, after its delay (again after each
    // restart, not at each loop). A handler may set another for its own
    // tween; that one is kept once the running call returns.
    Tween& OnStart(TweenCallback handler);
    Tween& OnComplete(TweenCallback handler);
    // Paths only: waypoint i reached, so the target now heads for point i of
    // the list (see docs/tween.md).
    Tween& OnWaypoint(InplaceFunction<void(int)> handler);

    // --- controls ---
    void Play();
    void Pause();
    // From the beginning, with the start delay or straight into moving.
    void Restart(bool includeDelay = true);
    // complete: first go to the end (end value, completion handler); a tween
    // with endless loops is simply killed.
    void Kill(bool complete = false);
    // Moves the tween by dt seconds as the frame would (paused tweens stay).
    void Advance(float dt);

    // --- queries ---
    // Alive: not killed, not discarded, target not destroyed.
    bool IsActive() const;
    // Active, not paused and not complete.
    bool IsPlaying() const;
    bool IsComplete() const;
    // One loop's duration. A speed-based tween's is measured when its delay
    // ends; until then this gives its speed.
    float Duration() const;

    // Runs `handler` once when the tween completes or is killed (its target
    // destroyed included); at once when it is already gone or complete.
    void WhenDone(TweenCallback handler) const;
    // The same as an awaitable: `co_await tween.Completion(token);`. It never
    // fails for the tween's sake; a cancelled token ends it with
    // OperationCanceled, as any wait. When the whole engine goes first, the
    // wait ends as cancelled too, so nothing resumes into a torn-down game.
    Task<> Completion(CancellationToken token = {}) const;

    friend bool operator==(const Tween&, const Tween&) = default;

private:
    friend class TweenManager;
    friend class Sequence;
    Tween(uint32_t slot, uint32_t slotGeneration, uint32_t record, uint32_t recordGeneration);
    TweenManager* Manager() const;

    uint32_t managerSlot = 0;
    uint32_t managerGeneration = 0;
    uint32_t index = 0;
    uint32_t generation = 0;
};

}  // namespace ks
