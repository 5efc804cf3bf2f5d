// The async scheduler under load: the per-frame cost of many pending waits,
// of resuming many due ones, and of starting and finishing one sequence.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/async.h"

namespace
{

constexpr double FRAME = 1.0 / 60.0;

// 10,000 delays that are not due: what one async step costs while they wait.
void PendingDelaysPerResume(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    ks::AsyncScheduler scheduler;
    auto current = scheduler.MakeCurrent();
    for (int i = 0; i < count; ++i)
    {
        ks::Delay(100000000 + i).Forget();
    }
    double time = 0.0;
    for (auto _ : state)
    {
        time += FRAME;
        scheduler.Resume(time);
    }
    benchmark::DoNotOptimize(scheduler.PendingCount());
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(PendingDelaysPerResume)->Arg(1000)->Arg(10000);

// The same number of waits on conditions that stay false: one call each per step.
void PendingConditionsPerResume(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    ks::AsyncScheduler scheduler;
    auto current = scheduler.MakeCurrent();
    float bikeZ = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        const float trapZ = 1000.0f + static_cast<float>(i);
        ks::WaitWhile([&bikeZ, trapZ] { return bikeZ < trapZ; }).Forget();
    }
    double time = 0.0;
    for (auto _ : state)
    {
        time += FRAME;
        scheduler.Resume(time);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(PendingConditionsPerResume)->Arg(10000);

ks::Task<> EveryFrame(const bool& stop)
{
    while (!stop)
    {
        co_await ks::Delay(0);
    }
}

// 10,000 sequences that each wait one frame at a time: every step resumes
// all of them, and each starts its next wait.
void DueDelaysPerResume(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    ks::AsyncScheduler scheduler;
    auto current = scheduler.MakeCurrent();
    bool stop = false;
    for (int i = 0; i < count; ++i)
    {
        EveryFrame(stop).Forget();
    }
    double time = 0.0;
    for (auto _ : state)
    {
        time += FRAME;
        scheduler.Resume(time);
    }
    stop = true;
    scheduler.Resume(time + FRAME);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(DueDelaysPerResume)->Arg(10000);

ks::Task<> OneWait(std::int64_t& done)
{
    co_await ks::Delay(0);
    ++done;
}

// One sequence from its start to its end: started, forgotten, its one wait
// resumed by the next step, its frame freed.
void StartAndFinishSequence(benchmark::State& state)
{
    ks::AsyncScheduler scheduler;
    auto current = scheduler.MakeCurrent();
    std::int64_t done = 0;
    double time = 0.0;
    for (auto _ : state)
    {
        OneWait(done).Forget();
        time += FRAME;
        scheduler.Resume(time);
    }
    benchmark::DoNotOptimize(done);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StartAndFinishSequence);

// Cancelling a token that 10,000 delays are bound to: all end inside Cancel.
void CancelManyWaits(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    ks::AsyncScheduler scheduler;
    auto current = scheduler.MakeCurrent();
    for (auto _ : state)
    {
        state.PauseTiming();
        ks::CancellationSource exit;
        for (int i = 0; i < count; ++i)
        {
            ks::Delay(1000, exit.Token()).Forget();
        }
        state.ResumeTiming();
        exit.Cancel();
        scheduler.Resume(0.0);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(CancelManyWaits)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
