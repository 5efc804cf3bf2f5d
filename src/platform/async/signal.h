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
#include <functional>
#include <memory>
#include <vector>

namespace ks::detail
{

enum class SignalOutcome
{
    Fired,
    Canceled,  // a completion source ended without a result
};

struct SignalCallback
{
    std::function<void()> onSet;
    std::function<void()> onAbandon;
    bool active = true;
};

class SignalState
{
public:
    bool IsSet() const { return set; }
    SignalOutcome Outcome() const { return outcome; }
    // True once Abandon() ran on a signal that had not fired.
    bool IsAbandoned() const { return abandoned; }

    // Null when the signal has fired already (onSet then ran, inside this call).
    std::shared_ptr<SignalCallback> Add(std::function<void()> onSet,
                                        std::function<void()> onAbandon = nullptr);
    void Remove(const std::shared_ptr<SignalCallback>& callback);
    // False when the signal had fired before.
    bool Set(SignalOutcome how = SignalOutcome::Fired);
    void Abandon();

private:
    std::vector<std::shared_ptr<SignalCallback>> TakeCallbacks();

    bool set = false;
    bool abandoned = false;
    SignalOutcome outcome = SignalOutcome::Fired;
    std::vector<std::shared_ptr<SignalCallback>> callbacks;
    std::size_t removedCount = 0;
};

}  // namespace ks::detail
