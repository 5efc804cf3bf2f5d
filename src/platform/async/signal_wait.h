// Waiting for a one-shot signal inside a task: what CompletionSource::Wait and
// WaitForCancellation are made of. Internal to the async library.
#pragma once

#include <memory>

#include "platform/async/cancellation.h"
#include "platform/async/signal.h"
#include "platform/async/task.h"

namespace ks::detail
{

// Ends normally when the signal fires with SignalOutcome::Fired. Throws
// OperationCanceled when it fires Canceled, when it is abandoned, or when
// token is cancelled first. A signal that fired already ends it at once.
Task<> WaitForSignal(std::shared_ptr<SignalState> signal, CancellationToken token);

}  // namespace ks::detail
