/*
 * Ties sources, tokens and registrations together through one shared signal state. A source
 * creates the state and its tokens share ownership, while a registration refers to it weakly and
 * so does not keep it alive. Cancel sets the signal; a source that is destroyed or assigned over
 * abandons it instead.
 */
#include "platform/async/cancellation.h"
#include "platform/engine/block_pool.h"

#include <utility>

namespace ks
{

CancellationRegistration::CancellationRegistration(std::weak_ptr<detail::SignalState> shared,
                                                   std::shared_ptr<detail::SignalCallback> entry)
    : state(std::move(shared)), callback(std::move(entry))
{
}

CancellationRegistration& CancellationRegistration::operator=(
    CancellationRegistration&& other) noexcept
{
    if (this != &other)
    {
        // The old callback has to be removed first, or it would stay registered with no handle
        // left to remove it.
        Dispose();
        state = std::move(other.state);
        callback = std::move(other.callback);
    }
    return *this;
}

void CancellationRegistration::Dispose()
{
    // Makes a repeated Dispose, or one on an empty or moved-from registration, do nothing.
    if (!callback)
    {
        return;
    }
    // When the lock fails, the signal state is gone and there is nothing to remove the callback
    // from.
    if (auto shared = state.lock())
    {
        shared->Remove(callback);
    }
    callback.reset();
    state.reset();
}

CancellationToken::CancellationToken(std::shared_ptr<detail::SignalState> shared)
    : state(std::move(shared))
{
}

void CancellationToken::ThrowIfCancellationRequested() const
{
    if (IsCancellationRequested())
    {
        detail::ThrowCanceled();
    }
}

CancellationRegistration CancellationToken::Register(InplaceFunction<void()> callback) const
{
    if (!state)
    {
        return {};
    }
    auto entry = state->Add(std::move(callback));
    if (!entry)
    {
        // No entry was kept, so the caller gets an empty registration.
        return {};
    }
    return CancellationRegistration(state, std::move(entry));
}

CancellationSource::CancellationSource() : state(MakePooledShared<detail::SignalState>())
{
}

CancellationSource& CancellationSource::operator=(CancellationSource&& other) noexcept
{
    if (this != &other)
    {
        Release();
        state = std::move(other.state);
    }
    return *this;
}

CancellationSource::~CancellationSource()
{
    Release();
}

void CancellationSource::Release() noexcept
{
    // Whatever waits for this cancellation learns that it can no longer come.
    if (std::shared_ptr<detail::SignalState> released = std::move(state))
    {
        // The member is already null here, and the local reference keeps the state alive until
        // Abandon has returned.
        released->Abandon();
    }
}

void CancellationSource::Cancel()
{
    // A moved-from source has no state; cancelling it does nothing.
    if (state)
    {
        state->Set();
    }
}

namespace detail
{
const std::exception_ptr& CanceledFailure()
{
    static const std::exception_ptr failure = std::make_exception_ptr(OperationCanceled());
    return failure;
}

void ThrowCanceled()
{
    // Throwing a new OperationCanceled here would create a separate exception object, which a
    // comparison with CanceledFailure would not recognise.
    std::rethrow_exception(CanceledFailure());
}

const std::shared_ptr<SignalState>& TokenAccess::State(const CancellationToken& token)
{
    return token.state;
}
}  // namespace detail

}  // namespace ks
