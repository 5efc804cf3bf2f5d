// A frame of the police pack's chase: twenty running policemen (the shipped
// template and settings) closing in behind the runner root's riding bicycle, each turned to
// look at it, their animators posing the run. A chase that ends is started
// again, so every measured frame is a chasing one. Argument 0 runs the same
// frames without a chase: the difference is the chase's own cost.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "hazards/police_follower.h"
#include "platform/debug_log.h"
#include "platform/engine.h"
#include "platform/engine/resources.h"
#include "runner/runner_root.h"
#include "thief/bicycle.h"

namespace
{

constexpr int PACK_SIZE = 20;

void PackChaseFrame(benchmark::State& state)
{
    ks::Resources::SetRoot(KICKSTAND_ASSETS_DIR);
    ks::LogCapture quiet;  // the formation's log lines
    ks::Engine engine;
    ks::SceneObject& bike =
        ks::SceneObject::Create({.name = "Bicycle", .localPosition = {1, 0, 10}});
    auto ride = std::make_shared<Runner::RunnerRoot::EnterData>();
    ride->Bicycle = &bike.AddComponent<Thief::Bicycle>();
    ks::SceneObject::Create("Runner Root").AddComponent<Runner::RunnerRoot>().OnEntered(ride);
    auto& pack = ks::SceneObject::Create("Police Follower").AddComponent<PoliceFollower>();
    std::string error;
    pack.policemanTemplate =
        ks::Template::Load("templates/police/RunningPoliceman.template", error);
    if (!pack.policemanTemplate)
    {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < PACK_SIZE; ++i)
    {
        pack.AddPolice();
    }
    engine.Step();
    if (pack.Police().size() != PACK_SIZE)
    {
        state.SkipWithError("the pack did not fill");
        return;
    }
    const bool chase = state.range(0) != 0;
    const float stepZ = 12.0f / 60.0f;  // the bicycle's riding speed, per frame
    for (auto _ : state)
    {
        if (chase && !pack.IsFollowing())
        {
            pack.StartFollow();
        }
        bike.GetTransform().Translate({0.0f, 0.0f, stepZ});
        engine.Step();
    }
    state.counters["policemen"] = PACK_SIZE;
}
BENCHMARK(PackChaseFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
