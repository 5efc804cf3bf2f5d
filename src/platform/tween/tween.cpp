/*
 * Turns calls on a handle into changes to the manager's record of the tween. Each call first
 * resolves the handle: the slot and its generation find the manager, then the index and its
 * generation find the record. Settings write the record's fields directly, while restarting,
 * killing and moving go through the manager. Nothing is cached between calls, so a handle may be
 * copied freely and kept after its tween is gone.
 */
#include "platform/tween/tween.h"

#include <algorithm>
#include <utility>

#include "platform/tween/tween_manager.h"

namespace ks
{

Tween::Tween(uint32_t slot, uint32_t slotGeneration, uint32_t record, uint32_t recordGeneration)
    : managerSlot(slot),
      managerGeneration(slotGeneration),
      index(record),
      generation(recordGeneration)
{
}

// Generation 0 marks a default-made handle, which never reaches the manager lookup.
TweenManager* Tween::Manager() const
{
    return generation == 0 ? nullptr : TweenManager::FromSlot(managerSlot, managerGeneration);
}

// Declares `manager` and `record` in the calling function and returns `fallback` when either
// lookup fails. Void functions pass nothing, which leaves a bare return.
#define KS_TWEEN_RECORD_OR(fallback)                                     \
    TweenManager* manager = Manager();                                   \
    auto* record = manager ? manager->Find(index, generation) : nullptr; \
    if (record == nullptr)                                               \
    {                                                                    \
        return fallback;                                                 \
    }

Tween& Tween::SetDelay(float seconds)
{
    KS_TWEEN_RECORD_OR(*this);
    record->delay = TweenManager::Seconds(seconds);
    return *this;
}

Tween& Tween::SetEase(Ease ease)
{
    KS_TWEEN_RECORD_OR(*this);
    record->ease = ease;
    // The three kinds of ease exclude one another: each overload switches off the other two, so
    // the last call wins.
    record->customEase = nullptr;
    record->hasEaseCurve = false;
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve)
{
    KS_TWEEN_RECORD_OR(*this);
    // The keys are copied, so the caller's curve may change or go away afterwards.
    record->easeKeys.assign(curve.Keys().begin(), curve.Keys().end());
    record->hasEaseCurve = true;
    record->customEase = nullptr;
    return *this;
}

Tween& Tween::SetEase(EaseFunction ease)
{
    KS_TWEEN_RECORD_OR(*this);
    record->customEase = std::move(ease);
    record->hasEaseCurve = false;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type)
{
    KS_TWEEN_RECORD_OR(*this);
    // Any negative count becomes -1 (endless) and 0 becomes 1, so the stored value is never 0.
    record->loops = count < 0 ? -1 : std::max(count, 1);
    record->loopType = type;
    return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased)
{
    KS_TWEEN_RECORD_OR(*this);
    // Ignored inside a sequence, whose timeline is already measured, and once the tween has begun,
    // when the duration may no longer hold the number given at creation. Setting the same value
    // twice must also change nothing, or the swap below would copy a stale number.
    if (record->parent != TweenManager::NONE || record->begun || speedBased == record->speedBased)
    {
        return *this;
    }
    record->speedBased = speedBased;
    if (speedBased)
    {
        // The number given at creation moves to `speed`: 10 means 10 units per second, so a move
        // of 50 units lasts 5 seconds. Switching back copies it to the duration again.
        record->speed = record->duration;
    }
    else
    {
        record->duration = record->speed;
    }
    return *this;
}

Tween& Tween::SetManualUpdate(bool manual)
{
    KS_TWEEN_RECORD_OR(*this);
    record->manual = manual;
    return *this;
}

Tween& Tween::SetTarget(TweenTarget target)
{
    KS_TWEEN_RECORD_OR(*this);
    record->target = std::move(target);
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill)
{
    KS_TWEEN_RECORD_OR(*this);
    record->autoKill = autoKill;
    return *this;
}

Tween& Tween::OnStart(TweenCallback handler)
{
    KS_TWEEN_RECORD_OR(*this);
    record->onStart.Set(std::move(handler));
    // Set while the tween is being completed: this one is a real start's.
    record->startMuted = false;
    return *this;
}

Tween& Tween::OnComplete(TweenCallback handler)
{
    KS_TWEEN_RECORD_OR(*this);
    record->onComplete.Set(std::move(handler));
    return *this;
}

Tween& Tween::OnWaypoint(InplaceFunction<void(int)> handler)
{
    KS_TWEEN_RECORD_OR(*this);
    record->driver->SetWaypointHandler(std::move(handler));
    return *this;
}

void Tween::Play()
{
    KS_TWEEN_RECORD_OR();
    // A completed tween has nothing left to play; only a restart sets it going again.
    if (!record->complete)
    {
        record->playing = true;
    }
}

void Tween::Pause()
{
    KS_TWEEN_RECORD_OR();
    record->playing = false;
}

void Tween::Restart(bool includeDelay)
{
    KS_TWEEN_RECORD_OR();
    // A tween inside a sequence takes its time from the sequence, so restarting it alone is
    // ignored.
    if (record->parent == TweenManager::NONE)
    {
        manager->Restart(index, includeDelay);
    }
}

void Tween::Kill(bool complete)
{
    KS_TWEEN_RECORD_OR();
    manager->Kill(index, complete);
}

void Tween::Advance(float dt)
{
    KS_TWEEN_RECORD_OR();
    // Written as a negated test so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0.0f) || !record->playing || record->complete ||
        record->parent != TweenManager::NONE)
    {
        return;
    }
    // MoveTo takes a position in time, not a step, hence the sum with the time elapsed so far,
    // kept in double.
    manager->MoveTo(index, record->elapsed + static_cast<double>(dt));
}

bool Tween::IsActive() const
{
    KS_TWEEN_RECORD_OR(false);
    return manager->TargetAlive(*record);
}

bool Tween::IsPlaying() const
{
    KS_TWEEN_RECORD_OR(false);
    return record->playing && !record->complete && manager->TargetAlive(*record);
}

bool Tween::IsComplete() const
{
    KS_TWEEN_RECORD_OR(false);
    return record->complete;
}

float Tween::Duration() const
{
    KS_TWEEN_RECORD_OR(0.0f);
    return record->duration;
}

void Tween::WhenDone(TweenCallback handler) const
{
    // Looked up by hand rather than through the macro, because a missing record must still run the
    // handler.
    TweenManager* manager = Manager();
    auto* record = manager ? manager->Find(index, generation) : nullptr;
    // A completed tween inside a sequence doesn't count as done, since the sequence can rewind it;
    // its handler waits in the list.
    if (record == nullptr || (record->complete && record->parent == TweenManager::NONE))
    {
        handler();
        return;
    }
    record->whenDone.push_back(std::move(handler));
}

#undef KS_TWEEN_RECORD_OR

}  // namespace ks
