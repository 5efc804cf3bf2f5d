// The waits of async sequences, in game time, resumed by the current
// AsyncScheduler (scheduler.h) in the frame's async step. Each returns a task,
// so it can be awaited, combined (WhenAll, WhenAny) or forgotten.
//
//     co_await ks::Delay(500, GetDestroyCancellationToken());   // half a second
//     co_await ks::WaitWhile([&] { return bike.z < startZ; });
//     co_await ks::WaitUntil([&] { return !path.IsPlaying(); });
//     co_await ks::WaitForCancellation(stopToken);             // ends when cancelled
//
// A wait given a token ends with OperationCanceled when the token is
// cancelled, synchronously inside Cancel(); a token cancelled already ends it
// at once. A wait started with no current scheduler fails with
// std::logic_error. Negative delays count as 0.
#pragma once

#include "platform/async/cancellation.h"
#include "platform/async/task.h"
#include "platform/engine/inplace_function.h"

namespace ks
{

// Ends in the first async step at least milliseconds of game time after the
// frame it was started in, and never in that frame.
Task<> Delay(int milliseconds, CancellationToken token = {});

// Tests condition once per frame, from the next frame's async step on, and
// ends when it returns true (WaitUntil) or false (WaitWhile). What the
// condition throws ends the wait with that exception.
// The condition is held in place (inplace_function.h).
using WaitCondition = InplaceFunction<bool()>;
Task<> WaitUntil(WaitCondition condition, CancellationToken token = {});
Task<> WaitWhile(WaitCondition condition, CancellationToken token = {});

// Ends normally when token is cancelled (at once if it is already); ends with
// OperationCanceled when its source goes away uncancelled. A default token
// never cancels, so this never ends: hold it in a WhenAny.
Task<> WaitForCancellation(CancellationToken token);

}  // namespace ks
