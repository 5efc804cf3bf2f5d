// The awaitable completion of a tween, on the async library's one-shot signal.
#include <memory>
#include <utility>

#include "platform/async/completion_source.h"
#include "platform/engine/block_pool.h"
#include "platform/tween/tween.h"

namespace ks
{

Task<> Tween::Completion(CancellationToken token) const
{
    // The signal lives in the tween's done-handler. A manager that goes away
    // drops the handler unrun, and a signal dropped unset cancels its waits.
    auto done = MakePooledShared<CompletionSource>();
    WhenDone([done] { done->SetResult(); });
    return done->Wait(std::move(token));
}

}  // namespace ks
