// The object pool's hand-out and return, and a frame of the reward flight
// with many icons in the air.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/interface/canvas.h"
#include "platform/interface/text.h"
#include "platform/rendering/camera.h"
#include "pool/object_pool.h"
#include "rewards/coins_reward_collector.h"
#include "ui/to_world_attacher.h"
#include "ui/ui_activator.h"

namespace
{

class Token : public ks::Component
{
};
const ks::ComponentType<Token> TOKEN_COMPONENT("WidgetsBenchToken");

// Pops every object of a pool of the given size, then pushes them all back.
void PoolPopPushAll(benchmark::State& state)
{
    ks::Engine engine;
    auto& source = ks::SceneObject::Create("Token").AddComponent<Token>();
    ks::Transform& shelf = ks::SceneObject::Create("Shelf").GetTransform();
    const auto size = static_cast<int>(state.range(0));
    Pooling::ObjectPool<Token> pool(source, size, &shelf);
    std::vector<Token*> out(static_cast<std::size_t>(size));
    for (auto _ : state)
    {
        for (Token*& token : out)
        {
            token = pool.Pop(true);
        }
        pool.Push(out);
    }
    state.SetItemsProcessed(state.iterations() * size);
}
BENCHMARK(PoolPopPushAll)->Arg(8)->Arg(64);

// One engine step with about this many coin icons in flight: each frame as
// many new flights start as arrive.
void CoinFlightsFrame(benchmark::State& state)
{
    ks::Engine engine;
    ks::SceneObject::Create("Main Camera").AddComponent<ks::Camera>();
    ks::SceneObject& canvas = ks::SceneObject::Create("Canvas");
    canvas.AddComponent<ks::Canvas>();
    canvas.AddComponent<ks::RectTransform>();
    ks::SceneObject& iconObject = ks::SceneObject::Create(
        {.name = "Icon", .parent = &canvas.GetTransform(), .active = false});
    iconObject.AddComponent<ks::RectTransform>();
    auto& item = iconObject.AddComponent<RewardSystem::RewardItem>();
    item.activator = &iconObject.AddComponent<UI::UIActivator>();
    item.toWorldAttacher = &iconObject.AddComponent<UI::ToWorldAttacher>();
    // The collector's template is a file; here the icons come from a pool of
    // the live icon, flown the way the collector flies them.
    auto& counter = ks::SceneObject::Create({.name = "Counter", .parent = &canvas.GetTransform()})
                        .AddComponent<ks::RectTransform>();
    Pooling::ObjectPool<RewardSystem::RewardItem> pool(item, 1, &canvas.GetTransform());
    const auto inFlight = state.range(0);
    const std::int64_t perFrame = inFlight / 42 + 1;  // a flight lasts 42 frames
    auto fly = [&]
    {
        for (std::int64_t i = 0; i < perFrame; ++i)
        {
            RewardSystem::RewardItem* icon = pool.Pop(true);
            [](Pooling::ObjectPool<RewardSystem::RewardItem>& p, RewardSystem::RewardItem* it,
               ks::RectTransform& to) -> ks::Task<>
            {
                const ks::Ref<RewardSystem::RewardItem> held(it);
                co_await it->MoveTo(to, {0, 0, 5});
                p.Push(held.Get());
            }(pool, icon, counter)
                                             .Forget();
        }
    };
    for (int warm = 0; warm < 60; ++warm)
    {
        fly();
        engine.Step();
    }
    for (auto _ : state)
    {
        fly();
        engine.Step();
    }
    state.counters["icons"] = static_cast<double>(pool.Capacity());
}
BENCHMARK(CoinFlightsFrame)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
