// Frame cost of the render test scene (what ./play shows) and of a level-sized
// scene of a few hundred objects: the CPU time of a whole frame (updates,
// building the draw list, the GL calls) with the GPU work waited for, and
// the draw calls that frame took. Offscreen on Mesa; no display needed.
#include <benchmark/benchmark.h>

#include <glm/gtc/constants.hpp>
#include <memory>

#include "app/demos/test_scene.h"
#include "platform/backends/gl/gl_renderer.h"
#include "platform/backends/sdl/sdl_window.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/rendering.h"

namespace
{

// The renderer is made only if the window was, so a null renderer means there is no GL. Members
// are destroyed in reverse order, so the renderer goes while its window still exists; keep the
// window declared first.
struct Offscreen
{
    std::unique_ptr<ks::SdlWindow> window;
    std::unique_ptr<ks::gl::GlRenderer> renderer;

    Offscreen()
    {
        std::string error;
        window = ks::SdlWindow::Create({.offscreen = true, .vsync = false}, error);
        if (window)
        {
            renderer = std::make_unique<ks::gl::GlRenderer>();
        }
    }
};

// One window and renderer serve all the benchmarks, made on the first call and kept until the
// program ends.
Offscreen& Shared()
{
    static Offscreen offscreen;
    return offscreen;
}

void Measure(benchmark::State& state, const std::function<void()>& build, bool gpu)
{
    Offscreen& gl = Shared();
    // Checked even when gpu is false, so the runs without GL are skipped too where no context can
    // be made.
    if (!gl.renderer)
    {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    // Local, so each call builds its scene in a new engine. The library may call a benchmark
    // several times while it settles on an iteration count.
    ks::Engine engine;
    ks::InputSystem input;
    ks::InputFrameStep inputStep(engine, input);
    ks::NullRenderBackend null;
    // The cast gives both arms the common base type, which the conditional needs to yield a
    // reference. The backends are declared earlier and so outlive this renderer.
    ks::SceneRenderer renderer(engine, gpu ? static_cast<ks::RenderBackend&>(*gl.renderer) : null);
    ks::Screen::SetSize(ks::Screen::DEFAULT_SIZE);
    build();
    // The first frame is left untimed, so work done only once for a new scene does not weigh on
    // the average.
    engine.Step();
    for (auto _ : state)
    {
        engine.Step();
        if (gpu)
        {
            // GL calls can return before the GPU has finished; without this wait the time would
            // miss work still queued.
            gl.renderer->WaitIdle();
        }
    }
    // These are the numbers of the last frame alone, not a sum or a mean over the run.
    const ks::RenderStats stats = renderer.LastStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["shadow_draw_calls"] = stats.shadowDrawCalls;
    state.counters["mesh_draws"] = stats.meshDraws;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
}

// A street: ground, 300 props of four shapes in twelve colours, ten
// translucent cones on the ground.
void BuildLevelScene()
{
    using namespace ks;
    SceneObject& cam = SceneObject::Create({.name = "Main Camera", .localPosition = {0, 12, -11}});
    cam.GetTransform().SetEulerAngles({48, 0, 0});
    cam.AddComponent<Camera>();
    SceneObject::Create("Sun").AddComponent<Light>().GetTransform().SetEulerAngles({55, -35, 0});
    SceneObject& ground = SceneObject::Create({.name = "Ground", .localScale = {4, 1, 4}});
    ground.AddComponent<MeshFilter>().SetMesh(BuiltinMesh(PrimitiveShape::Plane));
    ground.AddComponent<MeshRenderer>();
    const PrimitiveShape shapes[] = {PrimitiveShape::Box, PrimitiveShape::Cylinder, PrimitiveShape::Sphere,
                                     PrimitiveShape::Capsule};
    std::vector<std::shared_ptr<Material>> palette;
    for (int i = 0; i < 12; ++i)
    {
        // Red climbs from 0.3 to 0.85 while blue falls from 0.8 to 0.25.
        palette.push_back(std::make_shared<Material>(
            MaterialDesc{.baseColor = {0.3f + 0.05f * static_cast<float>(i), 0.5f, 0.8f - 0.05f * static_cast<float>(i), 1}}));
    }
    for (int i = 0; i < 300; ++i)
    {
        // Fills a grid of 20 columns and 15 rows. For i = 47 the column is 7 and the row 2
        // (integer division), so x = -3 and z = -5.
        SceneObject& prop = SceneObject::Create(
            {.name = "Prop", .localPosition = {static_cast<float>(i % 20) - 10.0f, 0.5f, static_cast<float>(i / 20) * 1.5f - 8.0f},
             .localScale = {0.6f, 0.6f, 0.6f}});
        prop.AddComponent<MeshFilter>().SetMesh(BuiltinMesh(shapes[i % 4]));
        // As 4 divides 12, a colour always meets the same shape: there are 12 pairs of mesh and
        // material, each used by 25 props.
        prop.AddComponent<MeshRenderer>().SetSharedMaterial(palette[static_cast<std::size_t>(i % 12)]);
    }
    auto cone = std::make_shared<Material>(MaterialDesc{.baseColor = {1, 1, 0, 0.4f}, .transparent = true});
    for (int i = 0; i < 10; ++i)
    {
        // Raised by 0.02 so the flat discs do not fight with the ground plane at y = 0 for depth.
        SceneObject& o = SceneObject::Create({.name = "Cone", .localPosition = {static_cast<float>(i) * 2 - 9, 0.02f, 0}});
        o.AddComponent<MeshFilter>().SetMesh(BuiltinMesh(PrimitiveShape::Disc));
        o.AddComponent<MeshRenderer>().SetSharedMaterial(cone);
    }
}

void BM_TestSceneFrame(benchmark::State& state) { Measure(state, app::BuildRenderTestScene, true); }
// Runs the same frames against the null backend; the gap to the run above is what GL and the wait
// for it cost.
void BM_TestSceneFrameWithoutGl(benchmark::State& state) { Measure(state, app::BuildRenderTestScene, false); }
void BM_LevelSceneFrame(benchmark::State& state) { Measure(state, BuildLevelScene, true); }
void BM_LevelSceneFrameWithoutGl(benchmark::State& state) { Measure(state, BuildLevelScene, false); }

BENCHMARK(BM_TestSceneFrame)->Unit(benchmark::kMillisecond);
// Reported in microseconds while the GL runs use milliseconds, so convert before comparing a pair.
BENCHMARK(BM_TestSceneFrameWithoutGl)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelSceneFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelSceneFrameWithoutGl)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
