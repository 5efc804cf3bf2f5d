// Advancing many simple tweens per frame: the cost per tween, and a count of
// heap allocations during the steady state (expected: none).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/tween.h"

namespace
{

// Every allocation in this binary goes through here, so the frames measured
// below can be checked for any.
std::size_t allocations = 0;

}  // namespace

void* operator new(std::size_t size)
{
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
    {
        return p;
    }
    throw std::bad_alloc();
}

// GCC pairs new with delete by name and cannot see that these two replace
// the global pair together.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
#pragma GCC diagnostic pop

namespace
{

void AdvanceSimpleTweens(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    ks::TweenManager tweens;
    std::vector<float> values(count, 0.0f);
    for (std::size_t i = 0; i < count; ++i)
    {
        float* v = &values[i];
        tweens
            .To<float>([v] { return *v; }, [v](const float& x) { *v = x; }, 1.0f,
                       0.5f + 0.001f * static_cast<float>(i % 100))
            .SetLoops(-1, ks::LoopType::Yoyo);
    }
    tweens.Advance(1.0f / 60.0f);  // every tween past its start
    const std::size_t before = allocations;
    for (auto _ : state)
    {
        tweens.Advance(1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations - before) / frames;
    state.counters["ns_per_tween"] =
        benchmark::Counter(frames * static_cast<double>(count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(AdvanceSimpleTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
