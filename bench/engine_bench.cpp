// One engine frame with many active components, each doing a trivial
// update: the per-component cost of the frame loop (the walk in scene order,
// Update and LateUpdate dispatch) and a count of heap allocations per frame
// in the steady state (expected: none).
#include <benchmark/benchmark.h>

#include "allocation_count.h"
#include "platform/engine.h"

namespace
{

class Counter : public ks::Component
{
public:
    float total = 0.0f;

private:
    void Update() override { total += ks::Time::DeltaTime(); }
};

// range(0): components in all; range(1): components per object. Objects are
// roots of one scene.
void FrameStep(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    const auto perObject = static_cast<int>(state.range(1));
    ks::Engine engine;
    for (int i = 0; i < count / perObject; ++i)
    {
        ks::SceneObject& object = ks::SceneObject::Create("Counter");
        for (int j = 0; j < perObject; ++j)
        {
            object.AddComponent<Counter>();
        }
    }
    engine.Step();  // the Start step of every component
    {
        ks::bench::AllocationCount allocations(state, "allocs/frame");
        for (auto _ : state)
        {
            engine.Step();
        }
    }
    state.counters["ns/component"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * count);
}

// Nested ten deep under each root: the cost of walking a deep hierarchy.
void FrameStepNested(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    ks::Engine engine;
    for (int i = 0; i < count / 10; ++i)
    {
        ks::Transform* parent = nullptr;
        for (int depth = 0; depth < 10; ++depth)
        {
            ks::SceneObject& object = ks::SceneObject::Create({.name = "Link", .parent = parent});
            object.AddComponent<Counter>();
            parent = &object.GetTransform();
        }
    }
    engine.Step();
    for (auto _ : state)
    {
        engine.Step();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(FrameStep)->Args({2000, 1})->Args({2000, 10})->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameStepNested)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
