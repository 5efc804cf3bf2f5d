// A one-shot signal with a list of callbacks: the shared state behind
// cancellation sources and tokens and behind completion sources. Internal to
// the async library; game code uses CancellationSource and CompletionSource.
//
// Set() fires every callback once, synchronously, in the order they were
// added; when callbacks throw, the rest still run and the first failure is
// rethrown after the last. A callback added after Set() runs at once, inside Add(). A callback
// may add or remove callbacks, or set the signal again (which does nothing).
// Abandon() tells the callbacks that asked for it that the signal can no
// longer come (its last source is gone).
#pragma once

#include <cstddef>
#include <memory>

#include "platform/engine/block_pool.h"
#include "platform/engine/inplace_function.h"

namespace ks::detail
{

enum class SignalOutcome
{
    Fired,
    Canceled,  // a completion source ended without a result
};

using SignalFunction = InplaceFunction<void()>;

struct SignalCallback
{
    SignalFunction onSet;
    SignalFunction onAbandon;
    bool active = true;
};

// The callbacks of one signal. Pooled, as the entries are: a wait started
// while the game plays allocates nothing from the heap.
using SignalCallbacks = PooledVector<std::shared_ptr<SignalCallback>>;

class SignalState
{
public:
    bool IsSet() const { return set; }
    SignalOutcome Outcome() const { return outcome; }
    // True once Abandon() ran on a signal that had not fired.
    bool IsAbandoned() const { return abandoned; }

    // Null when the signal has fired already (onSet then ran, inside this call).
    std::shared_ptr<SignalCallback> Add(SignalFunction onSet, SignalFunction onAbandon = nullptr);
    void Remove(const std::shared_ptr<SignalCallback>& callback);
    // False when the signal had fired before.
    bool Set(SignalOutcome how = SignalOutcome::Fired);
    void Abandon();

private:
    SignalCallbacks TakeCallbacks();

    bool set = false;
    bool abandoned = false;
    SignalOutcome outcome = SignalOutcome::Fired;
    SignalCallbacks callbacks;
    std::size_t removedCount = 0;
};

}  // namespace ks::detail
