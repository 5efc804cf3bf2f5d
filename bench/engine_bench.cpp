// One engine frame with many active components, each doing a trivial
// update: the per-component cost of the frame loop (the walk in scene order,
// Update and LateUpdate dispatch) and a count of heap allocations per frame
// in the steady state (expected: none).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <functional>
#include <utility>

#include "allocation_count.h"
#include "platform/engine.h"
#include "platform/engine/inplace_function.h"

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

// A handler made, called once and dropped, as a tween's completion or a
// wait's callback is: std::function against ks::InplaceFunction, with
// captures of two, four, six and twelve pointers' size (past six the in-place
// function takes a pool block). Reports allocations per handler.
template <std::size_t Pointers>
struct Captures
{
    void* held[Pointers] = {};
};

template <class Function, std::size_t Pointers>
void StoreAndCallHandler(benchmark::State& state)
{
    Captures<Pointers> captures;
    captures.held[0] = &captures;
    std::size_t calls = 0;
    {
        ks::bench::AllocationCount allocations(state, "allocs_per_handler");
        for (auto _ : state)
        {
            Function handler = [captures, &calls] { calls += captures.held[0] != nullptr; };
            Function moved = std::move(handler);
            moved();
            benchmark::DoNotOptimize(calls);
        }
    }
}
using StdHandler = std::function<void()>;
using InplaceHandler = ks::InplaceFunction<void()>;
BENCHMARK(StoreAndCallHandler<StdHandler, 1>)->Name("StoreAndCallHandler/std::function/16B");
BENCHMARK(StoreAndCallHandler<StdHandler, 3>)->Name("StoreAndCallHandler/std::function/32B");
BENCHMARK(StoreAndCallHandler<StdHandler, 5>)->Name("StoreAndCallHandler/std::function/48B");
BENCHMARK(StoreAndCallHandler<StdHandler, 11>)->Name("StoreAndCallHandler/std::function/96B");
BENCHMARK(StoreAndCallHandler<InplaceHandler, 1>)->Name("StoreAndCallHandler/InplaceFunction/16B");
BENCHMARK(StoreAndCallHandler<InplaceHandler, 3>)->Name("StoreAndCallHandler/InplaceFunction/32B");
BENCHMARK(StoreAndCallHandler<InplaceHandler, 5>)->Name("StoreAndCallHandler/InplaceFunction/48B");
BENCHMARK(StoreAndCallHandler<InplaceHandler, 11>)
    ->Name("StoreAndCallHandler/InplaceFunction/96B");

}  // namespace

BENCHMARK_MAIN();
