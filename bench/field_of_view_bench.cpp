// Vision cone display step: FieldOfView::DrawFieldOfView (901 rays through
// the ray fan, edge bisection, the mesh fan rebuilt) for one default cone
// and for eight, against a test street of sight-blocking blocks.
//
// Default cone: radius 50, 90 degrees, 10 rays per degree, one refining ray
// per edge, edge threshold 0 (so neighbouring hits on one wall at different
// distances count as edges, the common case in a street).
// Run: cmake --preset bench && cmake --build --preset bench &&
// build/bench/bench/field_of_view_bench
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "actors/field_of_view.h"
#include "platform/engine.h"
#include "platform/physics/shape_colliders.h"
#include "platform/rendering/mesh_filter.h"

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

class Street
{
public:
    explicit Street(int count)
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
            cone.obstacleMask = ks::LayerBit(OBSTACLE_LAYER);
            cone.viewMeshFilter = cop.AddComponent<ks::MeshFilter>();
            cones.push_back(&cone);
        }
        runner.Run(1);  // colliders in the world, meshes made
    }

    std::vector<FieldOfView*> cones;

private:
    ks::Engine engine;
    ks::HeadlessRunner runner{engine};
};

void BM_DrawFieldOfView(benchmark::State& state)
{
    Street street(static_cast<int>(state.range(0)));
    std::size_t points = 0;
    for (auto _ : state)
    {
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
BENCHMARK(BM_DrawFieldOfView)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
