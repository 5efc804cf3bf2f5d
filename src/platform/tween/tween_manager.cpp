#include "platform/tween/tween_manager.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>
#include <utility>

#include "platform/tween/sequence_driver.h"

namespace ks
{
namespace
{

// Past this many loops in one step (a huge frame time against a short loop)
// the earlier loops are skipped without their notifications, so a stalled
// frame cannot turn into millions of callbacks.
constexpr int MAX_LOOPS_PER_STEP = 64;

// Room made when a manager is made for this many tweens alive at once and
// ended in one step, so that a game's first tweens do not grow the lists.
constexpr std::size_t KEPT_ROOM = 256;

// Generations start at 1, so a default handle, which carries generation 0, matches no slot.
struct ManagerSlot
{
    TweenManager* manager = nullptr;
    uint32_t generation = 1;
};

// Handles name their manager by slot and generation, so a handle that
// outlives its manager (a test's engine torn down under a coroutine) finds
// nothing instead of a dangling pointer.
std::vector<ManagerSlot>& Slots()
{
    static std::vector<ManagerSlot> slots;
    return slots;
}

}  // namespace

// Nested guards add up: a Kill inside MoveTo inside Advance brings the count to 3, and the killed
// record is recycled only when Advance's own guard ends.
class TweenManager::Busy
{
public:
    explicit Busy(TweenManager& owner) : manager(owner) { ++manager.busy; }
    ~Busy()
    {
        if (--manager.busy == 0 && !manager.dead.empty())
        {
            manager.Recycle();
        }
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    TweenManager& manager;
};

TweenManager::TweenManager()
{
    auto& slots = Slots();
    auto free = std::find_if(slots.begin(), slots.end(),
                             [](const ManagerSlot& s) { return s.manager == nullptr; });
    if (free == slots.end())
    {
        slots.push_back({});
        free = slots.end() - 1;
    }
    free->manager = this;
    slot = static_cast<uint32_t>(free - slots.begin());
    slotGeneration = free->generation;
    freeRecords.reserve(KEPT_ROOM);
    updated.reserve(KEPT_ROOM);
    dead.reserve(KEPT_ROOM);
    releasedDrivers.reserve(KEPT_ROOM);
    releasedTargets.reserve(KEPT_ROOM);
    records.Reserve();
}

void TweenManager::RecordStore::Reserve()
{
    if (chunks.empty())
    {
        chunks.push_back(std::make_unique<Record[]>(CHUNK));
    }
}

uint32_t TweenManager::RecordStore::Add()
{
    if (count == chunks.size() * CHUNK)
    {
        chunks.push_back(std::make_unique<Record[]>(CHUNK));
    }
    return count++;
}

float TweenManager::Seconds(float value)
{
    return std::isfinite(value) && value > 0.0f ? value : 0.0f;
}

TweenManager* TweenManager::FromSlot(uint32_t slot, uint32_t generation)
{
    const auto& slots = Slots();
    if (slot >= slots.size() || slots[slot].generation != generation)
    {
        return nullptr;
    }
    return slots[slot].manager;
}

TweenManager::~TweenManager()
{
    // This runs before the members are destroyed, so a driver or handler destructor that uses a
    // handle already finds no manager. Done-handlers still waiting are dropped without being
    // called.
    ManagerSlot& mine = Slots()[slot];
    mine.manager = nullptr;
    ++mine.generation;
}

Tween TweenManager::Create(std::unique_ptr<TweenDriver> driver, float duration, TweenTarget target)
{
    assert(driver && "a tween needs a driver");
    const uint32_t index = Allocate();
    Record& record = records[index];
    record.driver = std::move(driver);
    // The driver keeps the address of this counter. That works because the deque never moves a
    // record and a driver leaves its record only in Recycle.
    record.driver->liveRun = &record.run;
    record.duration = Seconds(duration);
    record.target = std::move(target);
    updated.push_back(index);
    return HandleOf(index);
}

Sequence TweenManager::NewSequence()
{
    auto driver = std::make_unique<SequenceDriver>(*this);
    Tween tween = Create(std::move(driver), 0.0f);
    // The sequence's own clock must run evenly, so it does not take the default ease.
    records[tween.index].ease = Ease::Linear;
    return Sequence(tween);
}

void TweenManager::Advance(float dt)
{
    if (!(dt > 0.0f))
    {
        return;  // also refuses NaN
    }
    // Holds back Recycle, which erases from `updated` and would shift the entries under this
    // index.
    Busy guard(*this);
    // Tweens created by handlers during this walk land past `count`: they
    // first move in the next frame.
    const std::size_t count = updated.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        const uint32_t index = updated[i];
        const Record& record = records[index];
        if (record.killed || record.parent != NONE)
        {
            continue;
        }
        if (record.manual || !record.playing || record.complete)
        {
            // Not moving, but a dead target still ends it, so that whoever
            // waits for it is not left waiting.
            if (!TargetAlive(record))
            {
                Kill(index, false);
            }
            continue;
        }
        MoveTo(index, record.elapsed + static_cast<double>(dt));
    }
}

template <class Act>
int TweenManager::ActOnTweensOf(const void* target, bool outsideSequences, Act act)
{
    // Null is the id of every unbound tween, so it must not match them all.
    if (target == nullptr)
    {
        return 0;
    }
    Busy guard(*this);
    int count = 0;
    // The size is read again on each pass because act may run handlers that add records.
    for (uint32_t index = 0; index < records.size(); ++index)
    {
        const Record& record = records[index];
        if (record.inUse && !record.killed && (!outsideSequences || record.parent == NONE) &&
            record.target.id == target)
        {
            act(index);
            ++count;
        }
    }
    return count;
}

int TweenManager::KillTweensOf(const void* target, bool complete)
{
    return ActOnTweensOf(target, false, [&](uint32_t index) { Kill(index, complete); });
}

int TweenManager::RestartTweensOf(const void* target, bool includeDelay)
{
    // Tweens inside a sequence are left out, since the sequence sets their time.
    return ActOnTweensOf(target, true, [&](uint32_t index) { Restart(index, includeDelay); });
}

std::size_t TweenManager::ActiveCount() const
{
    std::size_t count = 0;
    for (uint32_t index = 0; index < records.size(); ++index)
    {
        const Record& record = records[index];
        count += record.inUse && !record.killed ? 1 : 0;
    }
    return count;
}

TweenManager::Record* TweenManager::Find(uint32_t index, uint32_t generation)
{
    if (index >= records.size())
    {
        return nullptr;
    }
    Record& record = records[index];
    return record.inUse && !record.killed && record.generation == generation ? &record : nullptr;
}

const TweenManager::Record* TweenManager::Find(uint32_t index, uint32_t generation) const
{
    return const_cast<TweenManager*>(this)->Find(index, generation);
}

Tween TweenManager::HandleOf(uint32_t index) const
{
    return Tween(slot, slotGeneration, index, records[index].generation);
}

uint32_t TweenManager::Allocate()
{
    uint32_t index;
    if (!freeRecords.empty())
    {
        index = freeRecords.back();
        freeRecords.pop_back();
    }
    else
    {
        index = records.Add();
    }
    Record& record = records[index];
    const uint32_t generation = record.generation;
    // The curve's keys keep their room for the next curve ease.
    PooledVector<Keyframe> keys = std::move(record.easeKeys);
    record = Record{};
    record.easeKeys = std::move(keys);
    record.generation = generation;
    record.inUse = true;
    return index;
}

void TweenManager::Recycle()
{
    ++busy;
    // Recycle runs only from outside every walk (busy is 0), and what is
    // released below runs with busy held, so these lists are never in use
    // twice.
    std::vector<std::unique_ptr<TweenDriver>>& drivers = releasedDrivers;
    std::vector<TweenTarget>& targets = releasedTargets;
    for (const uint32_t index : dead)
    {
        Record& record = records[index];
        drivers.push_back(std::move(record.driver));
        targets.push_back(std::move(record.target));
        record.onStart = {};
        record.onComplete = {};
        record.customEase = nullptr;
        record.whenDone.clear();
        record.hasEaseCurve = false;
        record.inUse = false;
        freeRecords.push_back(index);
    }
    dead.clear();
    updated.erase(std::remove_if(updated.begin(), updated.end(),
                                 [this](uint32_t index) { return !records[index].inUse; }),
                  updated.end());
    // What the drivers and targets held is released last, once the records
    // are consistent again: their destructors may call back into tweens.
    drivers.clear();
    targets.clear();
    --busy;
}

double TweenManager::TotalTime(const Record& record) const
{
    // An endless tween counts as one loop. With a delay of 0.5, a duration of 2 and 3 loops the
    // total is 6.5 seconds.
    return static_cast<double>(record.delay) +
           static_cast<double>(record.duration) * std::max(record.loops, 1);
}

float TweenManager::EaseAt(const Record& record, float linear) const
{
    if (record.hasEaseCurve)
    {
        return AnimationCurve::Evaluate(record.easeKeys, linear);
    }
    return record.customEase ? record.customEase(linear) : Evaluate(record.ease, linear);
}

bool TweenManager::TargetAlive(const Record& record) const
{
    return !record.target.isAlive || record.target.isAlive();
}

void TweenManager::ApplyAt(Record& record, int loop, float fraction)
{
    // On a yoyo return leg time itself is mirrored before easing: loop 1 at fraction 0.25 is eased
    // at 0.75, and at fraction 1 it is back at the start value.
    const bool backward = record.loopType == LoopType::Yoyo && loop % 2 == 1;
    const float linear = backward ? 1.0f - fraction : fraction;
    record.driver->Apply(EaseAt(record, linear), linear);
}

void TweenManager::MoveTo(uint32_t index, double time)
{
    Busy guard(*this);
    Record* record = &records[index];
    if (!record->inUse || record->killed)
    {
        return;
    }
    if (!TargetAlive(*record))
    {
        Kill(index, false);
        return;
    }
    if (time < record->elapsed)
    {
        MoveBackTo(*record, time);
        return;
    }
    if (record->complete)
    {
        return;
    }
    const unsigned run = record->run;
    record->driver->run = run;
    const auto interrupted = [&] { return record->run != run; };
    record->elapsed = time;
    if (time < static_cast<double>(record->delay))
    {
        return;
    }
    if (!record->running)
    {
        record->running = true;
        record->loop = 0;
        if (!record->begun)
        {
            record->begun = true;
            record->driver->Begin();
            if (record->speedBased)
            {
                record->duration =
                    record->speed > 0.0f ? Seconds(record->driver->Length() / record->speed) : 0.0f;
            }
        }
        if (record->onStart && !record->startMuted)
        {
            // Called where it is kept: a handler that sets another for this
            // tween hands over when it returns (tween_handler.h).
            record->onStart();
            if (interrupted())
            {
                return;
            }
        }
        record->driver->OnLoopStart(false);
        if (interrupted())
        {
            return;
        }
    }

    const double duration = static_cast<double>(record->duration);
    const bool endless = record->loops < 0;
    const int loops = std::max(record->loops, 1);
    int target = record->loop;
    float fraction = 1.0f;
    bool finished = false;
    if (duration <= 0.0)
    {
        if (!endless)
        {
            target = loops - 1;
            finished = true;
        }
    }
    else
    {
        double q = (time - static_cast<double>(record->delay)) / duration;
        if (endless && q - record->loop > 2.0 * MAX_LOOPS_PER_STEP)
        {
            // Only the parity of an endless loop count matters: drop pairs.
            const double pairs = std::floor((q - record->loop - MAX_LOOPS_PER_STEP) / 2.0);
            q -= 2.0 * pairs;
            record->elapsed -= 2.0 * pairs * duration;
        }
        if (!endless && q >= loops)
        {
            target = loops - 1;
            finished = true;
        }
        else
        {
            const double whole = std::floor(q);
            target = static_cast<int>(whole);
            fraction = static_cast<float>(q - whole);
        }
    }

    if (target - record->loop > MAX_LOOPS_PER_STEP)
    {
        record->loop = target - MAX_LOOPS_PER_STEP;
        record->driver->OnLoopStart(record->loopType == LoopType::Yoyo && record->loop % 2 == 1);
        if (interrupted())
        {
            return;
        }
    }
    while (record->loop < target)
    {
        ApplyAt(*record, record->loop, 1.0f);
        if (interrupted())
        {
            return;
        }
        ++record->loop;
        record->driver->OnLoopStart(record->loopType == LoopType::Yoyo && record->loop % 2 == 1);
        if (interrupted())
        {
            return;
        }
    }
    ApplyAt(*record, target, fraction);
    if (interrupted())
    {
        return;
    }
    if (finished)
    {
        Finish(index);
        return;
    }
    if (endless && record->loop >= 2)
    {
        // Keep the clock small so that hours of looping lose no precision.
        const int shift = record->loop - record->loop % 2;
        record->loop -= shift;
        record->elapsed -= shift * duration;
    }
}

void TweenManager::MoveBackTo(Record& record, double time)
{
    // Only sequences move their tweens backwards (yoyo loops); no events.
    record.elapsed = time;
    record.complete = false;
    if (!record.begun)
    {
        return;
    }
    const double local = time - static_cast<double>(record.delay);
    if (local < 0.0 && !record.running)
    {
        // Still before its start (rewound for a replay, or moved back
        // there already): its start value was written then, and writing it
        // again would overwrite an earlier tween of the same value.
        record.loop = 0;
        return;
    }
    if (local < 0.0 || record.duration <= 0.0f)
    {
        record.running = local >= 0.0;
        record.loop = 0;
        ApplyAt(record, 0, local < 0.0 ? 0.0f : 1.0f);
        return;
    }
    const int loops = std::max(record.loops, 1);
    const double q = std::min(local / static_cast<double>(record.duration), double(loops));
    const int loop = std::min(static_cast<int>(std::floor(q)), loops - 1);
    record.loop = loop;
    ApplyAt(record, loop, static_cast<float>(q - loop));
}

void TweenManager::Finish(uint32_t index)
{
    Record* record = &records[index];
    record->complete = true;
    record->playing = false;
    const unsigned run = record->run;
    if (record->onComplete)
    {
        record->onComplete();
        if (record->run != run)
        {
            return;  // the handler restarted or killed it
        }
    }
    if (record->autoKill && record->parent == NONE)
    {
        Kill(index, false);
        return;
    }
    auto waiting = std::move(record->whenDone);
    record->whenDone.clear();
    for (auto& handler : waiting)
    {
        handler();
    }
}

void TweenManager::Kill(uint32_t index, bool complete)
{
    Busy guard(*this);
    Record* record = &records[index];
    if (!record->inUse || record->killed)
    {
        return;
    }
    if (complete && record->loops >= 0 && !record->complete)
    {
        const unsigned run = record->run;
        // Completing jumps to the end; it is not a start, so a tween still
        // in its delay must not fire its start handler on the way. (A start
        // handler set meanwhile, by the completion handler, lifts that.)
        record->startMuted = true;
        MoveTo(index, TotalTime(*record));
        record->startMuted = false;
        if (record->run != run || record->killed)
        {
            // Restarted by its completion handler: it starts for real later.
            return;
        }
    }
    record->killed = true;
    ++record->generation;
    ++record->run;
    record->driver->OnKilled();
    auto waiting = std::move(record->whenDone);
    record->whenDone.clear();
    dead.push_back(index);
    for (auto& handler : waiting)
    {
        handler();
    }
}

void TweenManager::Rewind(Record& record)
{
    // Raised first, so a MoveTo further up the stack stops instead of carrying on with the old
    // loop and time.
    ++record.run;
    if (record.begun && TargetAlive(record))
    {
        record.driver->Rewind(EaseAt(record, 0.0f));
    }
    record.running = false;
    record.complete = false;
    record.loop = 0;
    record.elapsed = 0.0;
}

void TweenManager::Restart(uint32_t index, bool includeDelay)
{
    Busy guard(*this);
    Record& record = records[index];
    if (!record.inUse || record.killed)
    {
        return;
    }
    if (!TargetAlive(record))
    {
        Kill(index, false);  // rewinding would write through a dead target
        return;
    }
    Rewind(record);
    record.playing = true;
    if (!includeDelay)
    {
        // Moving to exactly the end of the delay starts the tween now, so its start handlers run
        // inside this call.
        MoveTo(index, static_cast<double>(record.delay));
    }
}

void TweenManager::Insert(uint32_t sequence, float time, Tween child)
{
    Record* inner = Find(child.index, child.generation);
    // A dead child, the sequence itself, or a tween that already has a parent is ignored, so a
    // tween has at most one clock driving it.
    if (inner == nullptr || child.index == sequence || inner->parent != NONE)
    {
        return;
    }
    inner->parent = sequence;
    // The sequence needs the child's length now, but a speed-based length is known only after
    // Begin. The speed number is therefore taken as seconds.
    if (inner->speedBased)
    {
        inner->duration = inner->speed;
        inner->speedBased = false;
    }
    // It stays in `updated` (the frame skips tweens with a parent): this may
    // run inside the frame's walk of that list, which must not shift.
    Record& outer = records[sequence];
    // The cast holds only if `sequence` names a record made by NewSequence.
    auto& driver = static_cast<SequenceDriver&>(*outer.driver);
    driver.Add(child.index, child.generation, time);
    // A child at time 1 with a delay of 0.5 and a duration of 2 ends at 3.5. The sequence grows to
    // that if shorter and never shrinks.
    const double end = static_cast<double>(std::max(time, 0.0f)) + TotalTime(*inner);
    outer.duration = std::max(outer.duration, static_cast<float>(end));
}

}  // namespace ks
