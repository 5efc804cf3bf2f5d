// Advancing many simple tweens per frame: the cost per tween, and a count of
// heap allocations during the steady state (expected: none).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "allocation_count.h"
#include "platform/async.h"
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

// What the interface's show animation and a pickup's flight do as the game
// plays: a sequence of two tweens on a weak target, each with a getter and a
// setter holding a handle and a pointer, the sequence's completion handler
// holding a shared state, and a wait on its completion, run to its end.
// Reports heap allocations per animation once the pools have grown.
void ShowAnimationStartToEnd(benchmark::State& state)
{
    ks::AsyncScheduler scheduler;
    auto current = scheduler.MakeCurrent();
    ks::TweenManager tweens;
    glm::vec2 position{0.0f};
    float scale = 1.0f;
    auto shown = std::make_shared<int>(0);
    const auto play = [&]
    {
        ks::Sequence show = tweens.NewSequence();
        show.Insert(0.0f, tweens.To<glm::vec2>([p = &position, shown] { return *p; },
                                                [p = &position, shown](const glm::vec2& v) { *p = v; },
                                                glm::vec2(10.0f), 0.1f));
        show.Insert(0.0f, tweens.To<float>([s = &scale, shown] { return *s; },
                                            [s = &scale, shown](const float& v) { *s = v; }, 2.0f,
                                            0.2f));
        show.OnComplete([shown] { ++*shown; });
        ks::Task<> waiting = show.Completion();
        for (int frame = 0; frame < 15; ++frame)
        {
            tweens.Advance(1.0f / 60.0f);
        }
        waiting.Forget();
    };
    for (int warm = 0; warm < 4; ++warm)
    {
        play();
    }
    {
        ks::bench::AllocationCount allocations(state, "allocs_per_animation");
        for (auto _ : state)
        {
            play();
        }
    }
    benchmark::DoNotOptimize(*shown);
}
BENCHMARK(ShowAnimationStartToEnd)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
