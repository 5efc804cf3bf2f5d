// The async task library: sequences as C++20 coroutine tasks that start
// eagerly, wait in game time, combine, and cancel synchronously.
// docs/async.md is the guide, with one example per operation.
//
//     ks::Task<> Win(ks::CancellationToken destroyed)
//     {
//         co_await ks::Delay(500, destroyed);   // ends quietly if cancelled
//         ShowResult();
//     }
//     Win(GetDestroyCancellationToken()).Forget();
#pragma once

#include "platform/async/cancellation.h"
#include "platform/async/completion_source.h"
#include "platform/async/scheduler.h"
#include "platform/async/task.h"
#include "platform/async/waits.h"
#include "platform/async/when.h"
