#include "platform/async/task.h"

#include "platform/async/cancellation.h"
#include "platform/debug_log.h"

namespace ks::detail
{

std::coroutine_handle<> PromiseBase::FinalAwaiter::await_suspend(std::coroutine_handle<>) noexcept
{
    return promise.Finish();
}

std::coroutine_handle<> PromiseBase::Finish() noexcept
{
    if (detached)
    {
        // Nothing else holds the frame: free it here. The promise is gone
        // after destroy(), so the failure is copied out first.
        std::exception_ptr unobserved = observed ? nullptr : failure;
        self.destroy();
        ReportFailure(unobserved);
        return std::noop_coroutine();
    }
    // A stranded awaiter stays where it is, even when this branch of its
    // sequence could end; it is freed with its holder.
    if (continuation && (owner == nullptr || !owner->stranded))
    {
        return continuation;
    }
    return std::noop_coroutine();
}

void PromiseBase::Observe()
{
    observed = true;
    if (failure)
    {
        std::rethrow_exception(failure);
    }
}

void Release(PromiseBase& promise) noexcept
{
    if (promise.self.done())
    {
        std::exception_ptr unobserved = promise.observed ? nullptr : promise.failure;
        promise.self.destroy();
        ReportFailure(unobserved);
        return;
    }
    if (promise.stranded)
    {
        promise.self.destroy();
        return;
    }
    // Still running, or waiting: it may be on the call stack right now (a
    // continuation that ends the owner of the sequence that resumed it), so
    // the frame is never freed here. It runs on and frees itself.
    promise.detached = true;
    promise.continuation = {};
    promise.owner = nullptr;
}

void ReportFailure(const std::exception_ptr& failure) noexcept
{
    // The common case, a wait's own cancellation, without a rethrow.
    if (!failure || failure == CanceledFailure())
    {
        return;
    }
    try
    {
        std::rethrow_exception(failure);
    }
    catch (const OperationCanceled&)
    {
        // A cancelled sequence ends quietly.
    }
    catch (const std::exception& error)
    {
        Debug::LogError(error.what());
    }
    catch (...)
    {
        Debug::LogError("An async sequence failed with an exception of unknown type");
    }
}

std::coroutine_handle<> Strand(PromiseBase* waiting) noexcept
{
    PromiseBase* promise = waiting;
    while (promise != nullptr)
    {
        if (promise->stranded)
        {
            // Another wait of the same sequence got here first and has
            // handed the root to its caller already.
            return {};
        }
        promise->stranded = true;
        if (promise->owner == nullptr)
        {
            break;
        }
        promise = promise->owner;
    }
    if (promise != nullptr && promise->detached)
    {
        return promise->self;
    }
    return {};
}

}  // namespace ks::detail
