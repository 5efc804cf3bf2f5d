// Task<T>: an async sequence as a C++20 coroutine. A task starts eagerly: the
// call runs its body at once, synchronously, up to its first wait that is not
// ready. Another task may co_await it; its result, or the exception that ended
// it, goes to that awaiter.
//
//     ks::Task<int> CountDown(ks::CancellationToken token)
//     {
//         co_await ks::Delay(500, token);   // half a second of game time
//         co_return 3;
//     }
//     ks::Task<> Intro(ks::CancellationToken token)
//     {
//         int count = co_await CountDown(token);
//         ...
//     }
//     Intro(GetDestroyCancellationToken()).Forget();   // runs on by itself
//
// Ownership. A task is awaited once, by the coroutine that holds it. Forget()
// leaves it to run by itself: its frame then owns itself and is freed when
// the sequence ends. Dropping a pending Task does the same as Forget() (Task is
// [[nodiscard]], so dropping one needs a Forget() to say so): a pending frame
// is never freed under a running sequence, whatever the order in which
// re-entrant continuations end their owners. A frame awaited by a coroutine
// that is itself destroyed is left to run on the same way.
//
// Failures. A forgotten (or dropped) sequence that ends with an exception
// writes the exception's what() to the error log, once; one that ends with
// OperationCanceled ends quietly. A failure that an awaiter received is the
// awaiter's to handle and is not logged.
//
// A sequence whose wait was dropped (its scheduler shut down) is stranded: it
// never resumes, and its frames are freed, without running any more of its
// body, when their owners let go.
//
// Parameters are copied into the frame; a coroutine lambda's captures are
// not: they live in the closure, which must outlive the sequence.
#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "platform/engine/block_pool.h"

namespace ks
{

namespace detail
{
template <typename T>
struct TaskPromise;
template <typename T>
struct TaskAwaiter;
struct TaskAccess;
}  // namespace detail

template <typename T = void>
class [[nodiscard]] Task
{
public:
    using promise_type = detail::TaskPromise<T>;

    // An empty task: completed, nothing to await.
    Task() = default;
    Task(Task&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Task& operator=(Task&& other) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    // True once the body has ended (returned or thrown), and for an empty task.
    bool IsCompleted() const { return !handle || handle.done(); }
    // Leaves the sequence to run by itself; this Task becomes empty.
    void Forget() { Reset(); }

    // Awaiting an empty task throws std::logic_error into the awaiter.
    detail::TaskAwaiter<T> operator co_await() const;

private:
    friend promise_type;
    friend struct detail::TaskAccess;
    using Handle = std::coroutine_handle<promise_type>;
    explicit Task(Handle coroutine) : handle(coroutine) {}
    void Reset() noexcept;

    Handle handle;
};

namespace detail
{

struct PromiseBase
{
    struct FinalAwaiter
    {
        PromiseBase& promise;
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<>) noexcept;
        void await_resume() const noexcept {}
    };

    // Frames come from the block pool: sequences started while the game
    // plays allocate nothing once the pool has grown to what they need.
    static void* operator new(std::size_t size) { return AllocateBlock(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { FreeBlock(frame, size); }

    std::suspend_never initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return FinalAwaiter{*this}; }
    void unhandled_exception() noexcept { failure = std::current_exception(); }

    // Where control goes when the body ends: the awaiter, or nowhere.
    std::coroutine_handle<> Finish() noexcept;
    // Marks the failure received and rethrows it, if any.
    void Observe();

    std::coroutine_handle<> self;
    std::coroutine_handle<> continuation;
    // The task coroutine whose frame holds this task (awaiting it or combining
    // it with others); followed up to the root to strand a whole sequence.
    PromiseBase* owner = nullptr;
    std::exception_ptr failure;
    bool detached = false;
    bool stranded = false;
    bool observed = false;
};

template <typename T>
struct TaskPromise : PromiseBase
{
    Task<T> get_return_object() noexcept;
    template <typename U>
    void return_value(U&& result);
    T TakeResult();

    std::optional<T> value;
};

template <>
struct TaskPromise<void> : PromiseBase
{
    Task<void> get_return_object() noexcept;
    void return_void() const noexcept {}
    void TakeResult() { Observe(); }
};

template <typename T>
struct TaskAwaiter
{
    std::coroutine_handle<TaskPromise<T>> task;

    bool await_ready() const noexcept { return task.done(); }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> awaiting) const noexcept;
    T await_resume() const { return task.promise().TakeResult(); }
};

// What ~Task and Forget do with the frame (see the ownership rules above).
void Release(PromiseBase& promise) noexcept;
// Writes a failure that no awaiter received to the error log, unless it is
// OperationCanceled.
void ReportFailure(const std::exception_ptr& failure) noexcept;
// Marks the sequence waiting at `waiting` as never to resume, up through its
// owners. Returns the root frame when it owns itself and was not stranded
// before: the caller destroys it. Returns null otherwise.
std::coroutine_handle<> Strand(PromiseBase* waiting) noexcept;

// Reads the running task's own promise: co_await CurrentPromise{}.
struct CurrentPromise
{
    PromiseBase* promise = nullptr;
    bool await_ready() const noexcept { return false; }
    template <typename P>
    bool await_suspend(std::coroutine_handle<P> running) noexcept;
    PromiseBase* await_resume() const noexcept { return promise; }
};

struct TaskAccess
{
    template <typename T>
    static PromiseBase* Promise(const Task<T>& task);
};

}  // namespace detail

template <typename T>
Task<T>& Task<T>::operator=(Task&& other) noexcept
{
    if (this != &other)
    {
        Reset();
        handle = std::exchange(other.handle, {});
    }
    return *this;
}

template <typename T>
detail::TaskAwaiter<T> Task<T>::operator co_await() const
{
    if (!handle)
    {
        throw std::logic_error("co_await on an empty Task");
    }
    return detail::TaskAwaiter<T>{handle};
}

template <typename T>
void Task<T>::Reset() noexcept
{
    if (handle)
    {
        detail::Release(std::exchange(handle, {}).promise());
    }
}

namespace detail
{

template <typename T>
Task<T> TaskPromise<T>::get_return_object() noexcept
{
    auto coroutine = std::coroutine_handle<TaskPromise<T>>::from_promise(*this);
    self = coroutine;
    return Task<T>(coroutine);
}

template <typename T>
template <typename U>
void TaskPromise<T>::return_value(U&& result)
{
    value.emplace(std::forward<U>(result));
}

template <typename T>
T TaskPromise<T>::TakeResult()
{
    Observe();
    return std::move(*value);
}

inline Task<void> TaskPromise<void>::get_return_object() noexcept
{
    auto coroutine = std::coroutine_handle<TaskPromise<void>>::from_promise(*this);
    self = coroutine;
    return Task<void>(coroutine);
}

template <typename T>
template <typename P>
void TaskAwaiter<T>::await_suspend(std::coroutine_handle<P> awaiting) const noexcept
{
    task.promise().continuation = awaiting;
    if constexpr (std::is_base_of_v<PromiseBase, P>)
    {
        task.promise().owner = &awaiting.promise();
    }
}

template <typename P>
bool CurrentPromise::await_suspend(std::coroutine_handle<P> running) noexcept
{
    promise = &running.promise();
    return false;
}

template <typename T>
PromiseBase* TaskAccess::Promise(const Task<T>& task)
{
    return task.handle ? &task.handle.promise() : nullptr;
}

}  // namespace detail

}  // namespace ks
