// Frame-stepped routines: C++20 coroutines that a component starts and the
// engine resumes once per frame, in the routine step (after Update, before
// the tweens). The first step runs at once, inside StartRoutine.
//
//     ks::Routine Blink()
//     {
//         while (true)
//         {
//             lamp->SetActive(!lamp->ActiveSelf());
//             co_await ks::WaitSeconds(0.5f);
//         }
//     }
//     RoutineHandle blinking = StartRoutine(Blink());
//     ...
//     StopRoutine(blinking);
//
// Waits: co_await NextFrame() resumes in the next frame's routine step;
// co_await WaitSeconds(t) resumes in the first later frame whose game time is
// at least t past the moment of the wait. A wait never counts the frame it
// was started in. A routine may co_await another Routine, which then runs
// inline as part of it and hands back when it ends.
//
// A routine made from a lambda must not capture: the lambda object dies at
// the end of the statement that starts it, while the routine lives on. Pass
// what it needs as parameters (they are copied into the routine), or use a
// member function.
//
// A routine is stopped when its component's object stops being active in
// the hierarchy, when the component is destroyed, and by StopRoutine. An
// exception escaping a routine is written to the error log and ends it.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <string>
#include <utility>

#include "platform/engine/block_pool.h"

namespace ks
{

class RoutineScheduler;
struct RoutineRun;

struct NextFrame;
struct WaitSeconds;

class Routine
{
public:
    struct promise_type
    {
        // Frames come from the block pool, as async sequences' do.
        static void* operator new(std::size_t size) { return AllocateBlock(size); }
        static void operator delete(void* frame, std::size_t size) noexcept
        {
            FreeBlock(frame, size);
        }

        Routine get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept;
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }
        // Only the routine waits: the scheduler must be the one to resume a
        // routine, or stopping it mid-step could free a running frame.
        NextFrame&& await_transform(NextFrame&& wait) noexcept { return std::move(wait); }
        WaitSeconds&& await_transform(WaitSeconds&& wait) noexcept { return std::move(wait); }
        Routine&& await_transform(Routine&& inner) noexcept { return std::move(inner); }

        RoutineRun* run = nullptr;
        std::coroutine_handle<promise_type> parent;
        std::exception_ptr failure;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& other) noexcept;
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Running a routine inside another one.
    auto operator co_await() && noexcept;

    // Hands the coroutine over; for the scheduler.
    Handle Release();

private:
    Handle handle;
};

// Names one started routine; stays valid to pass to StopRoutine after the
// routine has ended (it is then ignored). Ids are never reused.
struct RoutineHandle
{
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

struct NextFrame
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiting) const;
    void await_resume() const noexcept {}
};

struct WaitSeconds
{
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiting) const;
    void await_resume() const noexcept {}

    float seconds = 0.0f;
};

// The state of one running routine chain. Kept by the RoutineScheduler.
struct RoutineRun : PooledObject
{
    enum class Wait
    {
        None,
        NextFrame,
        Seconds,
    };

    std::uint64_t id = 0;
    RoutineScheduler* scheduler = nullptr;
    const void* owner = nullptr;
    std::string ownerName;  // for the log line of a failure
    Routine::Handle root;
    Routine::Handle leaf;  // the innermost routine of the chain, where it waits
    Wait wait = Wait::None;
    std::uint64_t waitFrame = 0;
    double waitStart = 0.0;
    double waitSeconds = 0.0;
    bool running = false;
    bool stopped = false;
};

inline Routine Routine::promise_type::get_return_object()
{
    return Routine(Handle::from_promise(*this));
}

inline auto Routine::promise_type::final_suspend() noexcept
{
    struct HandBack
    {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) const noexcept
        {
            promise_type& promise = finished.promise();
            if (promise.parent)
            {
                promise.run->leaf = promise.parent;
                return promise.parent;
            }
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };
    return HandBack{};
}

inline auto Routine::operator co_await() && noexcept
{
    struct RunInside
    {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle waiting) const noexcept
        {
            child.promise().parent = waiting;
            child.promise().run = waiting.promise().run;
            child.promise().run->leaf = child;
            return child;
        }
        void await_resume() const
        {
            if (child && child.promise().failure)
            {
                std::rethrow_exception(child.promise().failure);
            }
        }
    };
    return RunInside{handle};
}

}  // namespace ks
