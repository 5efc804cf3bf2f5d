/*
 * Suspends a task until a shared signal fires or is abandoned, or a token is cancelled, whichever
 * comes first. The awaiter lives in the coroutine frame of WaitForSignal. It looks for an outcome
 * before suspending; failing that, it leaves callbacks on the signal and the token, and the first
 * to run records the outcome and resumes the task from inside that call.
 */
#include "platform/async/signal_wait.h"

#include <coroutine>
#include <utility>

namespace ks::detail
{
namespace
{

class SignalAwaiter
{
public:
    SignalAwaiter(std::shared_ptr<SignalState> waitedSignal, CancellationToken waitToken)
        : signal(std::move(waitedSignal)), token(std::move(waitToken))
    {
    }
    SignalAwaiter(const SignalAwaiter&) = delete;
    SignalAwaiter& operator=(const SignalAwaiter&) = delete;
    // entry is still null when the wait never suspended; Remove ignores null.
    ~SignalAwaiter() { signal->Remove(entry); }

    bool await_ready()
    {
        // The signal is tested before the token, so one that has fired with a result wins over a
        // token that is cancelled too.
        if (signal->IsSet())
        {
            ended = signal->Outcome() == SignalOutcome::Fired ? Ended::Fired : Ended::Canceled;
        }
        else if (signal->IsAbandoned() || token.IsCancellationRequested())
        {
            ended = Ended::Canceled;
        }
        return ended != Ended::Pending;
    }

    void await_suspend(std::coroutine_handle<TaskPromise<void>> waiting)
    {
        handle = waiting;
        promise = &waiting.promise();
        entry = signal->Add(
            [this]
            { End(signal->Outcome() == SignalOutcome::Fired ? Ended::Fired : Ended::Canceled); },
            [this] { End(Ended::Canceled); });
        onToken = token.Register([this] { End(Ended::Canceled); });
    }

    void await_resume() const
    {
        if (ended != Ended::Fired)
        {
            ThrowCanceled();
        }
    }

private:
    enum class Ended
    {
        Pending,
        Fired,
        Canceled,
    };

    void End(Ended how)
    {
        // Signal and token may both call in; only the first may resume, since a second resume
        // would hit a frame that has moved on.
        if (ended != Ended::Pending)
        {
            return;
        }
        ended = how;
        // A stranded sequence must not run again, so its frame stays suspended until its owner
        // frees it.
        if (promise->stranded)
        {
            return;
        }
        // This awaiter is destroyed inside resume(); nothing after it.
        handle.resume();
    }

    std::shared_ptr<SignalState> signal;
    CancellationToken token;
    Ended ended = Ended::Pending;
    std::coroutine_handle<> handle;
    PromiseBase* promise = nullptr;
    std::shared_ptr<SignalCallback> entry;
    CancellationRegistration onToken;
};

}  // namespace

Task<> WaitForSignal(std::shared_ptr<SignalState> signal, CancellationToken token)
{
    // A named awaiter, so that destroying a suspended frame surely runs its
    // destructor and takes its callbacks off the signal and the token.
    SignalAwaiter awaiter(std::move(signal), std::move(token));
    co_await awaiter;
}

}  // namespace ks::detail
