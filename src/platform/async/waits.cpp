/*
 * Runs delays and condition waits as coroutines that suspend on a record shared with the
 * scheduler, and hands cancellation waits to the signal code. The awaiter registers its record
 * with the scheduler first and with the token second; whichever side ends the wait first clears
 * the live flag, and the token callback does nothing once it is cleared. The outcome reaches the
 * coroutine through await_resume, which returns or throws.
 */
#include "platform/async/waits.h"
#include "platform/engine/block_pool.h"

#include <coroutine>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/async/scheduler.h"
#include "platform/async/signal_wait.h"

namespace ks
{
namespace
{

class ScheduledAwaiter
{
public:
    ScheduledAwaiter(AsyncScheduler& owner, double waitSeconds, WaitCondition condition,
                     bool resumeWhen, CancellationToken waitToken)
        : scheduler(owner),
          seconds(waitSeconds),
          wait(MakePooledShared<detail::ScheduledWait>()),
          token(std::move(waitToken))
    {
        wait->condition = std::move(condition);
        wait->resumeWhen = resumeWhen;
    }
    // The token callback captures this, so the awaiter must stay at one address.
    ScheduledAwaiter(const ScheduledAwaiter&) = delete;
    ScheduledAwaiter& operator=(const ScheduledAwaiter&) = delete;
    ~ScheduledAwaiter() { wait->End(); }

    // A token cancelled beforehand skips the suspension, so nothing is registered and await_resume
    // throws at once.
    bool await_ready()
    {
        canceled = token.IsCancellationRequested();
        return canceled;
    }

    void await_suspend(std::coroutine_handle<detail::TaskPromise<void>> waiting)
    {
        // Filled in before registration, because the token callback reads both fields.
        wait->handle = waiting;
        wait->promise = &waiting.promise();
        detail::SchedulerAccess::Add(scheduler, wait, seconds);
        onToken = token.Register(
            [this]
            {
                if (!wait->live)
                {
                    return;
                }
                // Ending the wait and setting canceled both come before the resume, which runs the
                // coroutine on synchronously into await_resume, where canceled is read.
                wait->End();
                canceled = true;
                if (!wait->promise->stranded)
                {
                    // This awaiter is destroyed inside resume(); nothing after it.
                    wait->handle.resume();
                }
            });
    }

    void await_resume() const
    {
        if (canceled)
        {
            detail::ThrowCanceled();
        }
        if (wait->failure)
        {
            std::rethrow_exception(wait->failure);
        }
    }

private:
    AsyncScheduler& scheduler;
    double seconds = 0.0;
    std::shared_ptr<detail::ScheduledWait> wait;
    CancellationToken token;
    CancellationRegistration onToken;
    bool canceled = false;
};

AsyncScheduler& RequireScheduler(const char* wait)
{
    AsyncScheduler* scheduler = AsyncScheduler::Current();
    if (scheduler == nullptr)
    {
        throw std::logic_error(std::string(wait) + " needs a current AsyncScheduler");
    }
    return *scheduler;
}

Task<> WaitForCondition(const char* name, WaitCondition condition, bool resumeWhen,
                        CancellationToken token)
{
    // Checked inside the coroutine body, so the exception is stored in the task and reaches its
    // awaiter, not the caller of WaitUntil or WaitWhile.
    if (!condition)
    {
        throw std::invalid_argument(std::string(name) + " needs a condition");
    }
    // A named awaiter, so that destroying a suspended frame surely runs its
    // destructor and takes the wait off the scheduler.
    ScheduledAwaiter awaiter(RequireScheduler(name), 0.0, std::move(condition), resumeWhen,
                             std::move(token));
    co_await awaiter;
}

}  // namespace

Task<> Delay(int milliseconds, CancellationToken token)
{
    // Dividing by 1000.0 keeps fractions: 250 becomes 0.25 s, while -20 becomes 0.
    const double seconds = milliseconds > 0 ? milliseconds / 1000.0 : 0.0;
    ScheduledAwaiter awaiter(RequireScheduler("Delay"), seconds, nullptr, true, std::move(token));
    co_await awaiter;
}

Task<> WaitUntil(WaitCondition condition, CancellationToken token)
{
    return WaitForCondition("WaitUntil", std::move(condition), true, std::move(token));
}

Task<> WaitWhile(WaitCondition condition, CancellationToken token)
{
    return WaitForCondition("WaitWhile", std::move(condition), false, std::move(token));
}

Task<> WaitForCancellation(CancellationToken token)
{
    std::shared_ptr<detail::SignalState> signal = detail::TokenAccess::State(token);
    if (!signal)
    {
        // A default token: a signal that nothing will ever set.
        signal = MakePooledShared<detail::SignalState>();
    }
    // The token goes in as the signal, not as the cancelling token: there, its cancellation would
    // end the wait with OperationCanceled instead of normally.
    return detail::WaitForSignal(std::move(signal), {});
}

}  // namespace ks
