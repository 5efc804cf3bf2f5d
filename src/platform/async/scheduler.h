// AsyncScheduler: resumes the game-time waits of async sequences (Delay,
// WaitUntil, WaitWhile) once per frame. The engine owns one and calls Resume
// in the frame's async step; while it is current (MakeCurrent), the waits
// started by game code register with it.
//
//     ks::AsyncScheduler scheduler;
//     auto current = scheduler.MakeCurrent();
//     ks::Delay(100).Forget();
//     for (int frame = 1; frame <= 6; ++frame)
//     {
//         scheduler.BeginFrame(frame / 60.0);   // optional, see below
//         ...                                   // input, collision
//         scheduler.Resume(frame / 60.0);       // the async step
//     }                                         // the delay ended in frame 6
//
// Rules:
// - A wait never counts the frame it was started in: a Delay(0) started in
//   frame N ends in the async step of frame N+1, and a condition is first
//   tested in the async step of frame N+1, then once per frame.
// - A delay of ms is due in the first async step whose game time is at
//   least ms/1000 s past the game time of the frame it was started in (a
//   microsecond of slack absorbs rounding in a fixed step's sum).
// - Waits due in one step resume in the order they were started. A wait
//   started during Resume (by a continuation) is not resumed in that call.
// - A frame starts at BeginFrame, or at Resume when BeginFrame was not called
//   since the last Resume. An engine that runs work before its async step
//   (trigger callbacks) calls BeginFrame first, so that waits started there
//   count as started in this frame.
// - Shutdown (and the destructor) drop every pending wait without resuming
//   it: the sequences are stranded (task.h) and the frames that own
//   themselves are freed at once.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "platform/engine/inplace_function.h"

namespace ks
{

namespace detail
{
struct PromiseBase;
struct ScheduledWait;
struct SchedulerAccess;
}  // namespace detail

class AsyncScheduler
{
public:
    // Makes a scheduler current for its lifetime and restores the one before.
    class [[nodiscard]] CurrentScope
    {
    public:
        explicit CurrentScope(AsyncScheduler* scheduler);
        ~CurrentScope();
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;

    private:
        AsyncScheduler* previous = nullptr;
    };

    AsyncScheduler();
    ~AsyncScheduler();
    AsyncScheduler(const AsyncScheduler&) = delete;
    AsyncScheduler& operator=(const AsyncScheduler&) = delete;

    // The scheduler new waits register with, or null.
    static AsyncScheduler* Current();
    CurrentScope MakeCurrent() { return CurrentScope(this); }

    void BeginFrame(double gameTimeSeconds);
    // Resumes every wait that is due; called once per frame.
    void Resume(double gameTimeSeconds);
    // Drops every pending wait without resuming it. Not from a continuation.
    void Shutdown();

    // Waits registered and not yet ended.
    std::size_t PendingCount() const;
    // The game time of the frame under way (that of the last BeginFrame or
    // Resume).
    double FrameTime() const { return frameTime; }

private:
    friend struct detail::SchedulerAccess;

    struct Entry
    {
        double dueTime = 0.0;  // delays only
        std::uint64_t startFrame = 0;
        bool isCondition = false;
        std::shared_ptr<detail::ScheduledWait> wait;
    };

    void Add(std::shared_ptr<detail::ScheduledWait> wait, double seconds);
    void StartFrame(double gameTimeSeconds);

    std::vector<Entry> entries;
    std::uint64_t frame = 0;
    double frameTime = 0.0;
    bool frameBegun = false;
    bool resuming = false;
    bool hasEnded = false;  // some entry ended since the last sweep
};

namespace detail
{

// One pending wait, shared by the scheduler's list and the awaiter in the
// waiting coroutine's frame; whichever ends it first marks it not live.
struct ScheduledWait
{
    std::coroutine_handle<> handle;
    PromiseBase* promise = nullptr;
    // Empty for a delay; a condition wait resumes once it returns resumeWhen.
    InplaceFunction<bool()> condition;
    bool resumeWhen = true;
    // What the condition threw; the awaiter rethrows it.
    std::exception_ptr failure;
    bool live = true;
    AsyncScheduler* scheduler = nullptr;

    // Ends the wait without resuming it (cancelled, or its frame destroyed).
    void End() noexcept;
};

struct SchedulerAccess
{
    static void Add(AsyncScheduler& scheduler, std::shared_ptr<ScheduledWait> wait, double seconds);
    static void NoteEnded(AsyncScheduler& scheduler) { scheduler.hasEnded = true; }
};

}  // namespace detail

}  // namespace ks
