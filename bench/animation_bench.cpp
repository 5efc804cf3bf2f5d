// The per-frame cost of what this module runs every frame: a crowd of
// figures under their controllers, particle effects, and the camera brain
// with a shake. Each benchmark is one frame's work of its kind.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/animation.h"
#include "platform/camera_shaker.h"
#include "platform/cameras.h"
#include "platform/engine.h"
#include "platform/engine/resources.h"
#include "platform/particles/particle_simulation.h"

namespace
{

constexpr float STEP = 1.0f / 60.0f;

// Controllers and playbacks of the game's thief, walking: seven joints,
// four tracks or more per clip, one cross-fade now and then.
void BM_AnimatorPlaybackFrame(benchmark::State& state)
{
    ks::Resources::SetRoot(KICKSTAND_ASSETS_DIR);
    const auto controller = ks::AnimationFiles::LoadController("animations/thief.controller");
    const auto figures = static_cast<std::size_t>(state.range(0));
    std::vector<ks::AnimatorPlayback> playbacks(figures, ks::AnimatorPlayback(controller));
    const ks::JointPose rest(playbacks[0].Layout().Size());
    ks::JointPose pose;
    int frame = 0;
    for (auto _ : state)
    {
        for (std::size_t i = 0; i < playbacks.size(); ++i)
        {
            // Each figure starts or stops walking once every two seconds.
            playbacks[i].SetBool("Walk", ((frame + static_cast<int>(i)) / 120) % 2 == 0);
            playbacks[i].Advance(STEP);
            playbacks[i].Evaluate(rest, pose);
        }
        benchmark::DoNotOptimize(pose.data());
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatorPlaybackFrame)->Arg(1)->Arg(50);

// One looping effect kept at about range(0) live particles.
void BM_ParticleStep(benchmark::State& state)
{
    const auto target = static_cast<float>(state.range(0));
    ks::ParticleEffectDesc desc{.rate = target, .duration = 1.0f, .looping = true,
                                .maxParticles = static_cast<int>(target) * 2, .lifetime = 1.0f,
                                .startSpeed = 3.0f, .spreadAngle = 60.0f,
                                .gravity = {0.0f, -9.0f, 0.0f}};
    desc.sizeOverLife = ks::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    desc.colorOverLife = ks::Gradient({}, {{0.0f, 1.0f}, {1.0f, 0.0f}});
    ks::ParticleSimulation simulation(desc);
    simulation.Play();
    for (int i = 0; i < 120; ++i)
    {
        simulation.Step(STEP, {});
    }
    for (auto _ : state)
    {
        simulation.Step(STEP, {});
        benchmark::DoNotOptimize(simulation.Particles().data());
    }
    state.counters["particles"] = static_cast<double>(simulation.Particles().size());
}
BENCHMARK(BM_ParticleStep)->Arg(100)->Arg(1000);

// A whole engine frame with a brain choosing among range(0) virtual cameras,
// one of them following a target and shaking.
void BM_BrainFrame(benchmark::State& state)
{
    ks::Engine engine;
    ks::SceneObject& target = ks::SceneObject::Create("Target");
    auto& brain = ks::SceneObject::Create("Main Camera").AddComponent<ks::CameraBrain>();
    for (int i = 0; i < state.range(0); ++i)
    {
        auto& camera = ks::SceneObject::Create("Camera").AddComponent<ks::VirtualCamera>();
        camera.priority = i;
        camera.follow = target.GetTransform();
        camera.followOffset = {0.0f, 5.0f, -6.0f};
        camera.lookAt = target.GetTransform();
    }
    auto& shaker = brain.GetObject().AddComponent<ks::CameraShaker>();
    for (auto _ : state)
    {
        if (!shaker.IsShaking())
        {
            shaker.Shake(0.5f, 0.3f, 12.0f);
        }
        target.GetTransform().Translate({0.0f, 0.0f, 0.1f});
        engine.Step();
    }
    benchmark::DoNotOptimize(brain.ShownPose());
}
BENCHMARK(BM_BrainFrame)->Arg(1)->Arg(8);

}  // namespace

BENCHMARK_MAIN();
