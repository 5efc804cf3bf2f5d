// Combining sequences: wait for all of several, or for the first of two.
//
//     co_await ks::WhenAll(Show(), Bounce(), Fade());   // all three have ended
//     int first = co_await ks::WhenAny(tween.Completion().Wait(),
//                                      ks::WaitForCancellation(token));
//
// WhenAll ends once every task has ended; when some failed it then rethrows
// the failure of the first of them in list order (the others are dropped
// quietly, having been received). An empty list ends at once.
//
// WhenAny ends as soon as one of the two ends and gives its index (0 or 1);
// when both have ended already, 0. When that first one failed, WhenAny
// rethrows its failure. The other one is left to run by itself, like a
// forgotten task: a later failure of it is logged, its cancellation is quiet.
#pragma once

#include <concepts>
#include <utility>
#include <vector>

#include "platform/async/task.h"
#include "platform/engine/block_pool.h"

namespace ks
{

// A list of tasks in pooled room: gathering the parts of a show animation
// allocates nothing from the heap.
using TaskList = PooledVector<Task<>>;

Task<> WhenAll(TaskList tasks);
Task<> WhenAll(std::vector<Task<>> tasks);

template <typename... More>
requires(std::same_as<More, Task<>>&&...) Task<> WhenAll(Task<> first, More... more)
{
    TaskList tasks;
    tasks.reserve(1 + sizeof...(More));
    tasks.push_back(std::move(first));
    (tasks.push_back(std::move(more)), ...);
    return WhenAll(std::move(tasks));
}

Task<int> WhenAny(Task<> first, Task<> second);

}  // namespace ks
