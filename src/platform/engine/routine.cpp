/*
 * Runs coroutines one step at a time. Start takes the coroutine out of its Routine, puts it in a
 * RoutineRun and steps it at once; a wait then writes into that run what it waits for, and
 * ResumeDue compares this with the frame and game time to pick the runs to step again. A run that
 * ends or is stopped gives up its coroutine frame first; its entry is erased later by Compact,
 * once resuming is back at zero and no step is under way.
 */
#include "platform/engine/routine.h"

#include <algorithm>
#include <utility>

#include "platform/debug_log.h"
#include "platform/engine/routine_scheduler.h"

namespace ks
{

Routine::Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {}))
{
}

Routine& Routine::operator=(Routine&& other) noexcept
{
    if (this != &other)
    {
        if (handle)
        {
            handle.destroy();
        }
        handle = std::exchange(other.handle, {});
    }
    return *this;
}

Routine::~Routine()
{
    if (handle)
    {
        handle.destroy();
    }
}

Routine::Handle Routine::Release()
{
    return std::exchange(handle, {});
}

void NextFrame::await_suspend(Routine::Handle waiting) const
{
    // The promise's run must be set by now, which Start does for a root and the awaiting routine
    // does for an inner one. Step clears wait before it resumes, so what is written here is what
    // the next ResumeDue sees.
    RoutineRun& run = *waiting.promise().run;
    run.leaf = waiting;
    run.wait = RoutineRun::Wait::NextFrame;
    run.waitFrame = run.scheduler->Frame();
}

void WaitSeconds::await_suspend(Routine::Handle waiting) const
{
    RoutineRun& run = *waiting.promise().run;
    run.leaf = waiting;
    run.wait = RoutineRun::Wait::Seconds;
    // Frame and time must both pass: a wait of 0 seconds begun in frame 7 is held back by
    // waitFrame in frame 7 and resumes in frame 8.
    run.waitFrame = run.scheduler->Frame();
    run.waitStart = run.scheduler->GameTime();
    run.waitSeconds = seconds;
}

RoutineScheduler::~RoutineScheduler()
{
    for (auto& run : entries)
    {
        if (run->root)
        {
            // Inner routines held in this frame as co_await temporaries are destroyed with it.
            run->root.destroy();
        }
    }
}

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner, std::string ownerName)
{
    Routine::Handle handle = routine.Release();
    // An empty routine yields id 0, which matches no run because nextId starts at 1.
    if (!handle)
    {
        return {};
    }
    auto owned = std::make_unique<RoutineRun>();
    RoutineRun& run = *owned;
    run.id = nextId++;
    run.scheduler = this;
    run.owner = owner;
    run.ownerName = std::move(ownerName);
    run.root = handle;
    run.leaf = handle;
    run.waitFrame = currentFrame;
    handle.promise().run = &run;
    entries.push_back(std::move(owned));
    // A routine that ends in its first step is freed by Compact below.
    const RoutineHandle started{run.id};
    // Holds off Compact, so that a Stop made inside the first step cannot erase this run while
    // Step still uses it.
    ++resuming;
    Step(run);
    --resuming;
    Compact();
    return started;
}

void RoutineScheduler::Stop(RoutineHandle handle)
{
    for (auto& run : entries)
    {
        if (run->id == handle.id)
        {
            StopRun(*run);
        }
    }
    Compact();
}

void RoutineScheduler::StopAll(const void* owner)
{
    for (auto& run : entries)
    {
        if (run->owner == owner)
        {
            StopRun(*run);
        }
    }
    Compact();
}

void RoutineScheduler::ResumeDue(std::uint64_t frame, double gameTime)
{
    SetClock(frame, gameTime);
    ++resuming;
    // Routines started during this walk are appended past `count` and wait
    // for a later frame anyway.
    const std::size_t count = entries.size();
    // Walks by index because a step may append to entries and reallocate the vector; the runs
    // themselves stay where they are.
    for (std::size_t i = 0; i < count; ++i)
    {
        RoutineRun& run = *entries[i];
        if (run.stopped || run.waitFrame >= frame)
        {
            continue;
        }
        // A small tolerance so that a wait of exactly n fixed steps is not
        // pushed a frame later by the rounding of the float step.
        constexpr double TIME_TOLERANCE = 1e-6;
        // A 0.5 second wait begun at 1.0 is due at 1.4999995: the elapsed 0.4999995 plus the
        // tolerance exceeds 0.5.
        const bool due = run.wait == RoutineRun::Wait::NextFrame ||
                         (run.wait == RoutineRun::Wait::Seconds &&
                          gameTime - run.waitStart + TIME_TOLERANCE >= run.waitSeconds);
        if (due)
        {
            Step(run);
        }
    }
    --resuming;
    Compact();
}

void RoutineScheduler::SetClock(std::uint64_t frame, double gameTime)
{
    currentFrame = frame;
    currentTime = gameTime;
}

std::size_t RoutineScheduler::RunningCount() const
{
    return static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(),
                                                  [](const auto& run) { return !run->stopped; }));
}

void RoutineScheduler::Step(RoutineRun& run)
{
    run.wait = RoutineRun::Wait::None;
    run.running = true;
    run.leaf.resume();
    run.running = false;
    // Asks the root, not the leaf: an inner routine that ends hands back to its parent within the
    // same resume, so leaf may have changed.
    const bool done = run.root.done();
    if (done && run.root.promise().failure)
    {
        try
        {
            std::rethrow_exception(run.root.promise().failure);
        }
        catch (const std::exception& failure)
        {
            Debug::LogError("Routine of \"" + run.ownerName + "\" failed: " + failure.what());
        }
        catch (...)
        {
            Debug::LogError("Routine of \"" + run.ownerName + "\" failed");
        }
    }
    if (done || run.stopped)
    {
        run.stopped = true;
        run.root.destroy();
        run.root = {};
    }
}

void RoutineScheduler::StopRun(RoutineRun& run)
{
    if (run.stopped)
    {
        return;
    }
    run.stopped = true;
    // A routine that stops itself (or deactivates its own object) is still
    // on the call stack; its frame goes when its step returns.
    if (!run.running && run.root)
    {
        run.root.destroy();
        run.root = {};
    }
}

void RoutineScheduler::Compact()
{
    if (resuming > 0)
    {
        return;
    }
    std::erase_if(entries, [](const auto& run) { return run->stopped && !run->root; });
}

}  // namespace ks
