// What one trigger costs: a full transition with hooks and a controller, a
// trigger the current state does not expect (one log line), and the name
// lookup every message uses.
#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>

#include "statemachine/state_machine.h"

namespace
{

using namespace Morvane::StateMachine;

enum class States
{
    Default,
    Ping,
    Pong,
};

enum class Triggers
{
    Init,
    Swap,
    Unused,
};

// Stands in for a real state controller at the lowest cost: entering bumps a counter, and leaving
// hands back an object that already exists.
struct CountingController : IStateController
{
    void OnEntered(std::shared_ptr<EnterDataBase> data) override
    {
        benchmark::DoNotOptimize(data);
        ++entered;
    }
    std::shared_ptr<ExitDataBase> OnExited() override { return exitData; }

    // Made once per controller; OnExited copies the pointer, so a state's exit costs a reference
    // count change here and no allocation.
    std::shared_ptr<ExitDataBase> exitData = std::make_shared<ExitDataBase>();
    int entered = 0;
};

// Machines write their lines to a sink; measure the machine, not the console.
struct SilentLog
{
    // The sink goes in on construction and is reset on destruction, so the object has to live as
    // long as the loop being measured.
    SilentLog()
    {
        SetLogSink([](std::string_view line) { benchmark::DoNotOptimize(line.data()); });
    }
    ~SilentLog() { ResetLogSink(); }
};

void BM_FireTransitionWithHooks(benchmark::State& state)
{
    SilentLog silent;
    // Both controllers are declared before the machine, which is given their addresses, so they
    // are destroyed after it.
    CountingController ping;
    CountingController pong;
    int actions = 0;
    StateMachine<States, Triggers> machine(States::Default);
    machine.Configure(States::Default).Permit(Triggers::Init, States::Ping);
    // Configures the two states as mirror images: Swap leads from Ping to Pong and from Pong back
    // to Ping, so it is permitted on every pass.
    for (auto [self, other, controller] : {std::tuple{States::Ping, States::Pong, &ping},
                                           std::tuple{States::Pong, States::Ping, &pong}})
    {
        // Unlike the shared exit data, the enter data is a fresh allocation from each
        // OnGetStateData call, and that cost is part of the result.
        machine.Configure(self, controller)
            .OnEnter([&actions] { ++actions; })
            .OnExit([&actions] { ++actions; })
            .OnGetStateData([](const ITransition<States, Triggers>&)
                            { return std::make_shared<EnterDataBase>(); })
            .PermitIf(Triggers::Swap, other, [] { return true; });
    }
    // Leaves Default, which permits only Init. Without this step the loop would time refused Swap
    // triggers instead of transitions.
    machine.Fire(Triggers::Init);
    for (auto _ : state)
    {
        machine.Fire(Triggers::Swap);
    }
    benchmark::DoNotOptimize(actions);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FireTransitionWithHooks);

void BM_FireNotPermittedTrigger(benchmark::State& state)
{
    SilentLog silent;
    StateMachine<States, Triggers> machine(States::Default);
    // Unused is permitted nowhere, so each Fire is refused and the machine stays in Default for
    // the whole run.
    machine.Configure(States::Default).Permit(Triggers::Init, States::Ping);
    for (auto _ : state)
    {
        machine.Fire(Triggers::Unused);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FireNotPermittedTrigger);

void BM_EnumName(benchmark::State& state)
{
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(EnumName(States::Pong));
    }
}
BENCHMARK(BM_EnumName);

}  // namespace

BENCHMARK_MAIN();
