/*
 * Lets coroutines wait on one shared signal state that ends once, either fired or cancelled.
 * SetResult, SetCanceled and Release all end it through Set, so whichever comes first decides the
 * outcome for the waiters.
 */
#include "platform/async/completion_source.h"
#include "platform/engine/block_pool.h"

#include <utility>

#include "platform/async/signal_wait.h"

namespace ks
{

CompletionSource::CompletionSource() : state(MakePooledShared<detail::SignalState>())
{
}

CompletionSource& CompletionSource::operator=(CompletionSource&& other) noexcept
{
    if (this != &other)
    {
        Release();
        state = std::move(other.state);
    }
    return *this;
}

CompletionSource::~CompletionSource()
{
    Release();
}

void CompletionSource::Release() noexcept
{
    if (std::shared_ptr<detail::SignalState> released = std::move(state))
    {
        // Has no effect on a source that completed earlier, because the first outcome stands.
        released->Set(detail::SignalOutcome::Canceled);
    }
}

bool CompletionSource::SetResult()
{
    // A moved-from source has no state and reports false.
    return state && state->Set(detail::SignalOutcome::Fired);
}

bool CompletionSource::SetCanceled()
{
    return state && state->Set(detail::SignalOutcome::Canceled);
}

bool CompletionSource::IsCanceled() const
{
    // IsCompleted comes first because it also rules out a null state before Outcome is read.
    return IsCompleted() && state->Outcome() == detail::SignalOutcome::Canceled;
}

Task<> CompletionSource::Wait(CancellationToken token) const
{
    std::shared_ptr<detail::SignalState> waited = state;
    if (!waited)
    {
        // A moved-from source: as good as destroyed.
        waited = MakePooledShared<detail::SignalState>();
        // Set before the wait begins, so the wait ends as cancelled instead of waiting on a signal
        // nobody else holds.
        waited->Set(detail::SignalOutcome::Canceled);
    }
    return detail::WaitForSignal(std::move(waited), std::move(token));
}

}  // namespace ks
