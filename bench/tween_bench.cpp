// Advancing many simple tweens per frame: the cost per tween, and a count of
// heap allocations during the steady state (expected: none).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "allocation_count.h"
#include "platform/tween.h"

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
    {
        ks::bench::AllocationCount allocations(state, "allocs_per_frame");
        for (auto _ : state)
        {
            tweens.Advance(1.0f / 60.0f);
            benchmark::DoNotOptimize(values.data());
        }
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["ns_per_tween"] =
        benchmark::Counter(frames * static_cast<double>(count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(AdvanceSimpleTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
