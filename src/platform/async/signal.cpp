#include "platform/async/signal.h"
#include "platform/engine/block_pool.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace ks::detail
{

std::shared_ptr<SignalCallback> SignalState::Add(SignalFunction onSet, SignalFunction onAbandon)
{
    if (set)
    {
        onSet();
        return nullptr;
    }
    auto entry = MakePooledShared<SignalCallback>();
    entry->onSet = std::move(onSet);
    entry->onAbandon = std::move(onAbandon);
    callbacks.push_back(entry);
    return entry;
}

void SignalState::Remove(const std::shared_ptr<SignalCallback>& callback)
{
    if (!callback || !callback->active)
    {
        return;
    }
    callback->active = false;
    callback->onSet = nullptr;
    callback->onAbandon = nullptr;
    // Removal is lazy so that ten thousand waits on one token, each removed
    // as it ends, cost a linear sweep now and then instead of a search each.
    ++removedCount;
    if (removedCount * 2 > callbacks.size())
    {
        std::erase_if(callbacks, [](const auto& entry) { return !entry->active; });
        removedCount = 0;
    }
}

SignalCallbacks SignalState::TakeCallbacks()
{
    // The list is taken first: callbacks may add (they then run at once) or
    // remove others (which are then skipped).
    SignalCallbacks taken = std::move(callbacks);
    callbacks.clear();
    removedCount = 0;
    return taken;
}

bool SignalState::Set(SignalOutcome how)
{
    if (set)
    {
        return false;
    }
    set = true;
    outcome = how;
    // A callback that throws must not keep the ones after it from running
    // (a wait bound to the same token would never end): every callback
    // runs, and the first failure is passed on once all have.
    std::exception_ptr firstFailure;
    for (const auto& entry : TakeCallbacks())
    {
        if (!entry->active)
        {
            continue;
        }
        entry->active = false;
        entry->onAbandon = nullptr;
        // Moved out before the call: the callback may destroy its own
        // registration, which would otherwise destroy a running function.
        SignalFunction onSet = std::move(entry->onSet);
        try
        {
            onSet();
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
    return true;
}

void SignalState::Abandon()
{
    if (set)
    {
        return;
    }
    abandoned = true;
    // Callbacks without an abandon handler stay: their owners may still end
    // their waits some other way and remove them.
    SignalCallbacks abandoning;
    for (const auto& entry : callbacks)
    {
        if (entry->active && entry->onAbandon)
        {
            abandoning.push_back(entry);
        }
    }
    for (const auto& entry : abandoning)
    {
        if (!entry->active)
        {
            continue;
        }
        SignalFunction onAbandon = std::move(entry->onAbandon);
        Remove(entry);
        onAbandon();
    }
}

}  // namespace ks::detail
