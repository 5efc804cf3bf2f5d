/*
 * Combines running tasks into one: WhenAll awaits its tasks in turn, while WhenAny wraps two in
 * watchers that race to fill a shared record. Both set the owner links themselves, so that
 * stranding a pending branch reaches the combining frame.
 */
#include "platform/async/when.h"
#include "platform/engine/block_pool.h"

#include <exception>
#include <memory>

#include "platform/async/completion_source.h"

namespace ks
{
namespace
{

struct Race
{
    int winner = -1;
    std::exception_ptr failure;
    CompletionSource decided;
};

Task<> Watch(Task<> task, int index, std::shared_ptr<Race> race)
{
    std::exception_ptr failure;
    try
    {
        co_await task;
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    if (race->winner >= 0)
    {
        // The race is over: this one fails like any task left to itself.
        if (failure)
        {
            std::rethrow_exception(failure);
        }
        co_return;
    }
    // Both fields are written before SetResult, which may resume WhenAny inside the call and let
    // it read them.
    race->winner = index;
    race->failure = failure;
    race->decided.SetResult();
}

}  // namespace

Task<> WhenAll(std::vector<Task<>> tasks)
{
    TaskList pooled;
    pooled.reserve(tasks.size());
    for (Task<>& task : tasks)
    {
        pooled.push_back(std::move(task));
    }
    return WhenAll(std::move(pooled));
}

Task<> WhenAll(TaskList tasks)
{
    // The tasks belong to this frame from now on: a scheduler shutting down
    // finds the whole sequence through any of them.
    detail::PromiseBase* self = co_await detail::CurrentPromise{};
    for (const Task<>& task : tasks)
    {
        if (detail::PromiseBase* promise = detail::TaskAccess::Promise(task))
        {
            promise->owner = self;
        }
    }
    std::exception_ptr firstFailure;
    for (Task<>& task : tasks)
    {
        // Awaiting an empty task would throw, so it is skipped and counts as done.
        if (detail::TaskAccess::Promise(task) == nullptr)
        {
            continue;
        }
        try
        {
            // The tasks are already under way, so awaiting them in turn adds no delay: waits of
            // 300 and 100 ms started together take about 300.
            co_await task;
        }
        catch (...)
        {
            if (!firstFailure)
            {
                firstFailure = std::current_exception();
            }
        }
    }
    if (firstFailure)
    {
        std::rethrow_exception(firstFailure);
    }
}

Task<int> WhenAny(Task<> first, Task<> second)
{
    detail::PromiseBase* self = co_await detail::CurrentPromise{};
    auto race = MakePooledShared<Race>();
    // Watch starts at once, so when both tasks have ended already, the first wins with 0.
    Task<> watchFirst = Watch(std::move(first), 0, race);
    Task<> watchSecond = Watch(std::move(second), 1, race);
    for (const Task<>* watch : {&watchFirst, &watchSecond})
    {
        if (detail::PromiseBase* promise = detail::TaskAccess::Promise(*watch))
        {
            promise->owner = self;
        }
    }
    co_await race->decided.Wait();
    if (race->failure)
    {
        std::rethrow_exception(race->failure);
    }
    // Returning drops both watchers; a loser still pending is not cancelled but runs on by itself.
    co_return race->winner;
}

}  // namespace ks
