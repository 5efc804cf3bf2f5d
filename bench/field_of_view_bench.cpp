// Vision cone display step: FieldOfView::DrawFieldOfView (the ray fan, edge
// bisection, the mesh fan rebuilt) for one cone and for eight, against a
// test street of sight-blocking blocks.
//
// Second argument, the cone's settings:
// 0: the component's defaults: radius 50, 90 degrees, 10 rays per degree
//    (901 rays), one halving per edge, edge threshold 0 (so neighbouring hits
//    on one wall at different distances count as edges: about 1800 outline
//    points, the heaviest load the display has).
// 1: the shipped policeman's cone, read from templates/thief/Policeman.template
//    (radius 7, 70 degrees, 701 rays, four halvings, threshold 0.5,
//    peripheral vision of radius 1.5).
// Third argument: 0, the cones stand still; 1, they walk back and forth along
// their facing at a patrol's pace (2.1 units a second at 60 frames), so
// every frame casts from a new origin, as in play.
// Run: cmake --preset bench && cmake --build --preset bench &&
// build/bench/bench/field_of_view_bench
#include <benchmark/benchmark.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "actors/field_of_view.h"
#include "platform/engine.h"
#include "platform/engine/instantiate.h"
#include "platform/engine/template.h"
#include "platform/physics/shape_colliders.h"
#include "platform/rendering/mesh_filter.h"
#include "platform/engine/resources.h"

namespace
{

constexpr int OBSTACLE_LAYER = 3;

// Two rows of houses along a street down +z, with parked cars and crates
// between them: 60 static boxes.
void BuildStreet()
{
    auto add = [](glm::vec3 centre, glm::vec3 size, float yaw)
    {
        ks::SceneObject& object = ks::SceneObject::Create(
            {.name = "Block", .layer = OBSTACLE_LAYER, .localPosition = centre});
        object.GetTransform().SetEulerAngles({0, yaw, 0});
        auto& box = object.AddComponent<ks::BoxCollider>();
        box.SetSize(size);
        box.SetStatic(true);
    };
    for (int i = 0; i < 12; ++i)
    {
        const float z = -60.0f + 10.0f * static_cast<float>(i);
        add({-14, 4, z}, {8, 8, 9}, 0);
        add({14, 4, z}, {8, 8, 9}, 0);
    }
    std::mt19937 random(60);
    std::uniform_real_distribution<float> lateral(-7.0f, 7.0f);
    std::uniform_real_distribution<float> along(-60.0f, 60.0f);
    std::uniform_real_distribution<float> turn(0.0f, 90.0f);
    for (int i = 0; i < 36; ++i)
    {
        add({lateral(random), 0.8f, along(random)}, {1.9f, 1.6f, 4.3f}, turn(random));
    }
}

// What the display step reads of a cone's settings.
struct ConeSettings
{
    float viewRadius;
    float viewAngle;
    bool hasPeripheralVision;
    float viewRadiusPeripheralVision;
    int edgeResolveIterations;
    float edgeDstThreshold;
    int meshResolution;
    int meshResolutionPeripheralVision;
};

// The shipped policeman's cone settings, or nothing with the reason in error.
std::optional<ConeSettings> ShippedCone(std::string& error)
{
    ks::Resources::SetRoot(KICKSTAND_ASSETS_DIR);
    const ks::Template cop = ks::Template::Load("templates/thief/Policeman.template", error);
    if (!cop)
    {
        return std::nullopt;
    }
    ks::SceneObject* made = ks::Instantiate(cop);
    std::vector<FieldOfView*> cones;
    made->GetComponentsInChildren<FieldOfView>(cones, true);
    if (cones.size() != 1)
    {
        error = "the policeman template holds " + std::to_string(cones.size()) + " cones";
        return std::nullopt;
    }
    const FieldOfView& shipped = *cones.front();
    const ConeSettings settings{shipped.viewRadius,
                                shipped.viewAngle,
                                shipped.hasPeripheralVision,
                                shipped.viewRadiusPeripheralVision,
                                shipped.edgeResolveIterations,
                                shipped.edgeDstThreshold,
                                shipped.meshResolution,
                                shipped.meshResolutionPeripheralVision};
    ks::Destroy(*made);
    return settings;
}

class Street
{
public:
    Street(int count, const ConeSettings* settings)
    {
        BuildStreet();
        std::mt19937 random(8);
        std::uniform_real_distribution<float> lateral(-5.0f, 5.0f);
        std::uniform_real_distribution<float> along(-50.0f, 50.0f);
        std::uniform_real_distribution<float> yaw(0.0f, 360.0f);
        for (int c = 0; c < count; ++c)
        {
            ks::SceneObject& cop = ks::SceneObject::Create(
                {.name = "Cop", .localPosition = {lateral(random), 1.0f, along(random)}});
            cop.GetTransform().SetEulerAngles({0, yaw(random), 0});
            FieldOfView& cone = cop.AddComponent<FieldOfView>();
            if (settings != nullptr)
            {
                cone.viewRadius = settings->viewRadius;
                cone.viewAngle = settings->viewAngle;
                cone.hasPeripheralVision = settings->hasPeripheralVision;
                cone.viewRadiusPeripheralVision = settings->viewRadiusPeripheralVision;
                cone.edgeResolveIterations = settings->edgeResolveIterations;
                cone.edgeDstThreshold = settings->edgeDstThreshold;
                cone.meshResolution = settings->meshResolution;
                cone.meshResolutionPeripheralVision = settings->meshResolutionPeripheralVision;
            }
            cone.obstacleMask = ks::LayerBit(OBSTACLE_LAYER);
            cone.viewMeshFilter = cop.AddComponent<ks::MeshFilter>();
            cones.push_back(&cone);
            starts.push_back(cop.GetTransform().Position());
        }
        runner.Run(1);  // colliders in the world, meshes made
    }

    // Frame number frame of a walk back and forth over two units along each
    // cone's facing, 2.1 units a second at 60 frames a second.
    void Walk(long frame)
    {
        constexpr float STEP = 2.1f / 60.0f;
        constexpr long LEG = 57;  // frames of one way, about two units
        const long phase = frame % (2 * LEG);
        const float along = STEP * static_cast<float>(phase < LEG ? phase : 2 * LEG - phase);
        for (std::size_t c = 0; c < cones.size(); ++c)
        {
            ks::Transform& transform = cones[c]->GetTransform();
            transform.SetPosition(starts[c] + transform.Forward() * along);
        }
    }

    std::vector<FieldOfView*> cones;

private:
    std::vector<glm::vec3> starts;
    ks::Engine engine;
    ks::HeadlessRunner runner{engine};
};

void BM_DrawFieldOfView(benchmark::State& state)
{
    std::optional<ConeSettings> shipped;
    if (state.range(1) == 1)
    {
        std::string error;
        const ks::Engine loading;
        shipped = ShippedCone(error);
        if (!shipped)
        {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    Street street(static_cast<int>(state.range(0)), shipped ? &*shipped : nullptr);
    const bool walking = state.range(2) == 1;
    std::size_t points = 0;
    long frame = 0;
    for (auto _ : state)
    {
        if (walking)
        {
            street.Walk(frame++);
        }
        for (FieldOfView* cone : street.cones)
        {
            cone->DrawFieldOfView();
            points += cone->ViewPoints().size();
        }
        benchmark::ClobberMemory();
    }
    state.counters["points_per_cone"] =
        benchmark::Counter(static_cast<double>(points) / static_cast<double>(street.cones.size()),
                           benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DrawFieldOfView)
    ->ArgNames({"cones", "shipped", "walking"})
    ->ArgsProduct({{1, 8}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
