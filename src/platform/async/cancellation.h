// Cancellation: a CancellationSource hands out CancellationTokens; waits
// given a token end early, with OperationCanceled, when the source is
// cancelled.
//
//     ks::CancellationSource exitSource;
//     ks::Delay(500, exitSource.Token()).Forget();
//     exitSource.Cancel();   // the delay has ended, cancelled, before this returns
//
// Cancel() is synchronous: every callback registered on the token, and so
// every wait bound to it, runs inside the call, in registration order, before
// Cancel() returns. A callback that throws does not stop the others: all of
// them run, then Cancel() rethrows the first failure. It is idempotent. A default token never cancels. Tokens
// share the source's state, so a token may outlive its source; a source that
// goes away without Cancel() leaves its tokens uncancelled for good (and a
// WaitForCancellation on them ends with OperationCanceled). A
// component's destruction token is the usual binding: the engine owns one
// source per component and cancels it when the component is destroyed.
#pragma once

#include <exception>
#include <memory>

#include "platform/engine/inplace_function.h"

#include "platform/async/signal.h"
#include "platform/engine/block_pool.h"

namespace ks
{

namespace detail
{
struct TokenAccess;
}

// What a cancelled wait throws into its awaiter. A sequence that ends with it
// ends quietly: nothing is logged.
class OperationCanceled : public std::exception
{
public:
    const char* what() const noexcept override { return "The operation was canceled"; }
};

// Keeps a callback registered on a token while it lives; destroying it (or
// Dispose) removes the callback if it has not run yet.
class [[nodiscard]] CancellationRegistration
{
public:
    CancellationRegistration() = default;
    CancellationRegistration(CancellationRegistration&& other) noexcept = default;
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;
    ~CancellationRegistration() { Dispose(); }

    void Dispose();

private:
    friend class CancellationToken;
    CancellationRegistration(std::weak_ptr<detail::SignalState> state,
                             std::shared_ptr<detail::SignalCallback> callback);

    std::weak_ptr<detail::SignalState> state;
    std::shared_ptr<detail::SignalCallback> callback;
};

class CancellationToken
{
public:
    // A token that never cancels.
    CancellationToken() = default;

    bool IsCancellationRequested() const { return state && state->IsSet(); }
    // False for the default token.
    bool CanBeCanceled() const { return state != nullptr; }
    // Throws OperationCanceled when cancellation was requested.
    void ThrowIfCancellationRequested() const;
    // Runs callback on cancellation; at once, inside this call, when the
    // token is cancelled already. Never for a default token. The callback
    // is held in place (inplace_function.h).
    CancellationRegistration Register(InplaceFunction<void()> callback) const;

private:
    friend class CancellationSource;
    friend struct detail::TokenAccess;
    explicit CancellationToken(std::shared_ptr<detail::SignalState> shared);

    std::shared_ptr<detail::SignalState> state;
};

// Made with new (a component's destruction source, made on first request),
// a source comes from the block pool.
class CancellationSource : public PooledObject
{
public:
    CancellationSource();
    CancellationSource(CancellationSource&&) noexcept = default;
    CancellationSource& operator=(CancellationSource&& other) noexcept;
    CancellationSource(const CancellationSource&) = delete;
    CancellationSource& operator=(const CancellationSource&) = delete;
    ~CancellationSource();

    CancellationToken Token() const { return CancellationToken(state); }
    void Cancel();
    bool IsCancellationRequested() const { return state && state->IsSet(); }

private:
    void Release() noexcept;

    std::shared_ptr<detail::SignalState> state;
};

namespace detail
{
// The library's waits all throw this one exception object, so that the end of
// a forgotten sequence can tell a cancellation without rethrowing it.
const std::exception_ptr& CanceledFailure();
[[noreturn]] void ThrowCanceled();

// The async library's own waits reach the token's signal through this.
struct TokenAccess
{
    static const std::shared_ptr<SignalState>& State(const CancellationToken& token);
};
}  // namespace detail

}  // namespace ks
