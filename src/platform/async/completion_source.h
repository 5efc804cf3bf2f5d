// CompletionSource: a one-shot signal that sequences can await. What tween
// completions and scene loads hand out.
//
//     ks::CompletionSource loaded;
//     ...
//     co_await loaded.Wait(GetDestroyCancellationToken());   // in a sequence
//     ...
//     loaded.SetResult();                      // resumes the waiters, at once
//
// SetResult() resumes every waiter synchronously, inside the call, in the
// order they started waiting; a wait that starts after it ends at once,
// without suspending. SetCanceled() ends the waiters with OperationCanceled
// instead. Only the first of the two counts. A source destroyed before
// either is as SetCanceled(): the awaited thing is gone. Waits hold the
// shared state, so they may outlive the source.
#pragma once

#include <memory>

#include "platform/async/cancellation.h"
#include "platform/async/signal.h"
#include "platform/async/task.h"

namespace ks
{

class CompletionSource
{
public:
    CompletionSource();
    CompletionSource(CompletionSource&&) noexcept = default;
    CompletionSource& operator=(CompletionSource&& other) noexcept;
    CompletionSource(const CompletionSource&) = delete;
    CompletionSource& operator=(const CompletionSource&) = delete;
    ~CompletionSource();

    // False when the source had ended before (the call then does nothing).
    bool SetResult();
    bool SetCanceled();
    // Ended by either.
    bool IsCompleted() const { return state && state->IsSet(); }
    bool IsCanceled() const;

    // Ends when the source completes; with OperationCanceled when it is
    // cancelled, destroyed, or token is cancelled first.
    Task<> Wait(CancellationToken token = {}) const;

private:
    void Release() noexcept;

    std::shared_ptr<detail::SignalState> state;
};

}  // namespace ks
